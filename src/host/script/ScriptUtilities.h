#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Value.h"

namespace engine {
class Texture;
}

/// What the scripts call for texts, numbers and textures. Malformed input throws.
namespace host::CLuaFunction {

/// The asset at the path and ".xml", as the text of a Lua table; empty when that is no text asset.
std::string LoadXml(const std::string& path);
std::string LoadXmlForText(std::string_view text);

std::string ConvertBytesToString(std::string_view bytes);
/// Hexadecimal, despite the name; read as 32 bits.
int ConvertStrToInt10(std::string_view text);
std::string CreateByteArr(int size);
std::vector<std::string> GetSplitResult(std::string_view target, std::string_view pattern);
/// "A" is "u0041".
std::string StringToUnicode(std::string_view value);
std::string UnicodeToString(std::string_view unicode);
/// A scramble that undoes itself. It hides nothing from anybody who looks.
std::string Encrypt(std::string_view content, int key);
std::string Decrypt(std::string_view encryptedContent, int key);
bool floatIsNaN(float num);

/// The texture takes the image's size, whatever is given. Null when there is no such file.
std::shared_ptr<engine::Texture> LoadTexture(const std::string& path, int width, int height);
std::shared_ptr<engine::Texture> LoadTextureFromBytes(std::string_view bytes, int width, int height);
/// Copies `code` into `base`, so that its upper right corner lies at that pixel position.
std::shared_ptr<engine::Texture> MixImagAndQRCode(std::shared_ptr<engine::Texture> base, const engine::Texture& code,
                                                  float uv_x, float uv_y);
std::string GetImageType(const engine::Value& value);

/// To the scripts, each is a new table.
inline engine::ValueList GetRaycastResultList() {
    return {};
}

inline engine::ValueMap GetDictionaryStringObject() {
    return {};
}

}  // namespace host::CLuaFunction
