#include "host/script/ScriptUtilities.h"

#include "engine/core/Files.h"
#include "engine/core/Strings.h"
#include "engine/core/Utf16.h"
#include "engine/render/Sprite.h"
#include "host/assets/CAssetManager.h"
#include "host/script/LuaXml.h"
#include "host/util/Utils.h"

namespace host::CLuaFunction {
namespace {

using namespace engine;

constexpr int LargestByteArray = 1 << 28;

std::uint32_t ParseHex(std::string_view digits) {
    if (const auto number = ParseNumber<std::uint32_t>(digits, 16))
        return *number;
    throw Error("\"{}\" is no hexadecimal number of 32 bits", digits);
}

}  // namespace

std::string LoadXml(const std::string& path) {
    const auto asset = std::dynamic_pointer_cast<TextAsset>(CAssetManager::GetAsset(path + ".xml"));
    return asset ? LoadXmlForText(asset->bytes) : "";
}

std::string LoadXmlForText(std::string_view text) {
    return LuaXml::ToLuaText(text);
}

std::string ConvertBytesToString(std::string_view bytes) {
    return Utils::ByteToString(bytes);
}

int ConvertStrToInt10(std::string_view text) {
    return static_cast<int>(ParseHex(text.substr(text.starts_with("0x") || text.starts_with("0X") ? 2 : 0)));
}

std::string CreateByteArr(int size) {
    if (size < 0 || size > LargestByteArray)
        throw Error("An array cannot have {} bytes", size);
    return std::string(size, '\0');
}

std::vector<std::string> GetSplitResult(std::string_view target, std::string_view pattern) {
    const std::vector<std::string_view> pieces = Split(target, pattern);
    return {pieces.begin(), pieces.end()};
}

std::string StringToUnicode(std::string_view value) {
    std::string escaped;
    for (const char16_t unit : ToUtf16(value))
        escaped += fmt::format("u{:04x}", static_cast<unsigned>(unit));
    return escaped;
}

std::string UnicodeToString(std::string_view unicode) {
    const std::vector<std::string_view> pieces = Split(unicode, "u");
    std::u16string units;
    for (std::size_t i = 1; i < pieces.size(); ++i)
        units += static_cast<char16_t>(ParseHex(Trim(pieces[i])));
    return FromUtf16(units);
}

std::string Encrypt(std::string_view content, int key) {
    std::u16string units = ToUtf16(content);
    for (char16_t& unit : units)
        unit ^= static_cast<char16_t>(key);
    return FromUtf16(units);
}

std::string Decrypt(std::string_view encryptedContent, int key) {
    return Encrypt(encryptedContent, key);
}

bool floatIsNaN(float num) {
    return std::isnan(num);
}

std::shared_ptr<Texture> LoadTexture(const std::string& path, int width, int height) {
    return engine::FileExists(path) ? LoadTextureFromBytes(ReadFile(path), width, height) : nullptr;
}

std::shared_ptr<Texture> LoadTextureFromBytes(std::string_view bytes, int width, int height) {
    if (std::min(width, height) < 0 || std::max(width, height) > Texture::LongestSide)
        throw Error("A texture cannot be {} x {}", width, height);
    return Texture::Decode(bytes);
}

std::shared_ptr<Texture> MixImagAndQRCode(std::shared_ptr<Texture> base, const Texture& code, float uv_x, float uv_y) {
    if (!base)
        throw Error("There is no texture to mix into");
    const Vec2 corner = Vec2(uv_x, uv_y) - code.Size();
    for (int y = 0; y < code.Height(); ++y)
        for (int x = 0; x < code.Width(); ++x)
            base->SetPixel(ToInt(corner.x + static_cast<float>(x)), ToInt(corner.y + static_cast<float>(y)),
                           code.Pixel(x, y));
    return base;
}

std::string GetImageType(const Value& value) {
    if (value.AsShared<Sprite>())
        return "Sprite";
    return value.AsShared<Texture>() && !value.AsShared<RenderTexture>() ? "Texture2D" : "";
}

}  // namespace host::CLuaFunction
