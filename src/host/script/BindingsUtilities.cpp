/*
 * Publishes the host's helper functions to Lua as static functions of CLuaFunction, LuaUtils and
 * UIUtils, and binds the FileStream and GameRandom objects beside them. Most entries hand a C++
 * function straight to the binding as a template argument. A lambda stands in where the script may
 * leave an argument out or where one overload has to be picked. The lambdas do no work of their
 * own: they fill in a missing argument and pass the call on.
 */
#include "binding/Class.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "host/Module.h"
#include "host/base/ScriptLog.h"
#include "host/script/LuaUtils.h"
#include "host/script/ScriptUtilities.h"
#include "host/util/FileOperations.h"
#include "host/util/FileStream.h"
#include "host/util/GameRandom.h"
#include "host/util/UIUtils.h"

namespace host {
namespace {

using namespace binding;
using namespace engine;
using MaybeText = std::optional<std::string>;

/// What `CLuaFunction.New()` makes: an object that carries nothing, since every member is static.
struct CLuaFunctionObject {};

// Makes one plain function per log level, which is what the three log entries of CLuaFunction
// need. The level is fixed at compile time, so the script passes only the value.
template <LogLevel Level>
void LogAnything(std::optional<engine::Value> value) {
    // The argument is optional so that a script may log a missing value: it is then written as a
    // null value instead of failing at the conversion of arguments.
    CLuaFunction::LogWriter<Level>()(value.value_or(nullptr));
}

/// All of `CLuaFunction`: the log and the clock, the files, and the conversions.
void BindCLuaFunction(LuaState& lua) {
    using namespace CLuaFunction;
    // CLuaFunctionObject serves only as the type behind the name, so that New() has something to
    // construct. The entries are static and work without an instance. The names are part of the
    // interface to the scripts, so a spelling such as "CreatFolder" or "MixImagAndQRCode" can't be
    // changed here alone.
    Class<CLuaFunctionObject>(lua, "CLuaFunction")
        .Constructor<>()
        .Function<&LogAnything<LogLevel::Info>>("Log")
        .Function<&LogAnything<LogLevel::Warning>>("LogWarning")
        .Function<&LogAnything<LogLevel::Error>>("LogError")
        .Function<&CurrentDateTimeFormatted>("CurrentDateTimeFormatted")
        .Function<&CurrentTimeStamp>("CurrentTimeStamp")
        .Function<&UnpackUpdateFile>("UnpackUpdateFile")
        .Function<&InstallAPK>("InstallAPK")
        .Function<&CreateDirectory>("CreateDirectory")
        .Function<&CreatFolder>("CreatFolder")
        .Function<&DirectoryExists>("DirectoryExists")
        .Function<&FileExists>("FileExists")
        .Function<&DeleteFile>("DeleteFile")
        .Function<&GetDirectoryName>("GetDirectoryName")
        .Function<&GetAllFiles>("GetAllFiles")
        .Function<&FileReadAllText>("FileReadAllText")
        .Function<&ReadByteFile>("ReadByteFile")
        .Function<&WriteAllText>("WriteAllText")
        .Function<&WriteAllBytes>("WriteAllBytes")
        .Function<&WriteBytesByFileStream>("WriteBytesByFileStream")
        .Function<&WriteByteFile>("WriteByteFile")
        .Function<&WriteBundle>("WriteBundle")
        .Function<&ChangeFileName>("ChangeFileName")
        .Function<&CopyFiles>("CopyFiles")
        .Function<&CreateFileStream>("CreateFileStream")
        .Function("ClearFolder",
                  [](const std::string& path, std::optional<std::string> exception) {
                      // ClearFolder is given a string in either case: a missing exception becomes
                      // an empty one.
                      ClearFolder(path, exception.value_or(""));
                  })
        .Function<&LoadXml>("LoadXml")
        .Function<&LoadXmlForText>("LoadXmlForText")
        .Function<&ConvertBytesToString>("ConvertBytesToString")
        .Function<&ConvertStrToInt10>("ConvertStrToInt10")
        .Function<&CreateByteArr>("CreateByteArr")
        .Function<&GetSplitResult>("GetSplitResult")
        .Function<&StringToUnicode>("StringToUnicode")
        .Function<&UnicodeToString>("UnicodeToString")
        .Function<&Encrypt>("Encrypt")
        .Function<&Decrypt>("Decrypt")
        .Function<&floatIsNaN>("floatIsNaN")
        .Function<&LoadTexture>("LoadTexture")
        .Function<&LoadTextureFromBytes>("LoadTextureFromBytes")
        .Function<&MixImagAndQRCode>("MixImagAndQRCode")
        .Function<&GetRaycastResultList>("GetRaycastResultList")
        .Function<&GetDictionaryStringObject>("GetDictionaryStringObject")
        .Function("GetImageType", [](std::optional<Value> value) { return GetImageType(value.value_or(nullptr)); });

    // No constructor is bound, so a script has to be handed a stream and can't make one with New.
    // Length has a getter only and is read-only for scripts, while Position has a setter too and
    // can be used to seek.
    Class<FileStream>(lua, "FileStream")
        .Method<&FileStream::Read>("Read")
        .Method<&FileStream::Write>("Write")
        .Method<&FileStream::Close>("Close")
        .Property<&FileStream::Length>("Length")
        .Property<&FileStream::Position, &FileStream::SetPosition>("Position");

    // A generator is constructed from one unsigned 32-bit number. Next is registered twice under
    // one name, with one bound and with two. The lambdas are needed because the address of an
    // overloaded method doesn't say which overload is meant.
    Class<GameRandom>(lua, "GameRandom")
        .Constructor<std::uint32_t>()
        .Method("Next", [](GameRandom& self, int upper) { return self.Next(upper); })
        .Method("Next", [](GameRandom& self, int lower, int upper) { return self.Next(lower, upper); })
        .Method<&GameRandom::Random100>("Random100");
}

// The functions that take a node and a path accept a missing path and turn it into an empty
// string. The node comes as OrGone<Node> and is passed on unchecked, so what happens for a node
// that is gone is decided in LuaUtils and not here.
void BindLuaUtils(LuaState& lua) {
    // Class<> names no C++ type: the table only holds functions, and no constructor is bound.
    Class<>(lua, "LuaUtils")
        .Function("SetPos", [](OrGone<Node> node, float x, float y, float z) { LuaUtils::SetPos(node, x, y, z); })
        .Function<&LuaUtils::GetObjPos>("GetObjPos")
        .Function<&LuaUtils::GetObjLocalPos>("GetObjLocalPos")
        .Function<&LuaUtils::GetObjRotate>("GetObjRotate")
        .Function<&LuaUtils::SetObjRotate>("SetObjRotate")
        .Function("SafeFind",
                  [](OrGone<Node> node, MaybeText path) { return LuaUtils::SafeFind(node, path.value_or("")); })
        .Function("SafeGetComponent",
                  [](OrGone<Node> node, MaybeText path, const TypeInfo* type) {
                      // Only the path gets a default. The type is passed on as the pointer that
                      // the binding delivers.
                      return LuaUtils::SafeGetComponent(node, path.value_or(""), type);
                  })
        .Function("SafeGetComponentsInChildren",
                  [](OrGone<Node> node, MaybeText path, const TypeInfo* type) {
                      return LuaUtils::SafeGetComponentsInChildren(node, path.value_or(""), type);
                  })
        .Function("Raycast", [](Ray ray) { return LuaUtils::Raycast(ray); })
        .Function("Raycast", [](Ray ray, float distance, int mask) { return LuaUtils::Raycast(ray, distance, mask); });
}

// Like LuaUtils this is a holder of functions without an object type. Entries given as
// &UIUtils::Name expose the C++ signature as it is, so a change of parameters there changes what
// scripts must pass. The lambdas keep the script's view of a function separate from its C++
// signature.
void BindUIUtils(LuaState& lua) {
    Class<>(lua, "UIUtils")
        .Function("CreateGameObject",
                  [](Ref<Node> parent, MaybeText name, Vec3 position, Vec3 euler) {
                      // The name is handed over while still optional, unlike the paths in
                      // LuaUtils, so UIUtils can tell a missing name from an empty one.
                      return UIUtils::CreateGameObject(parent, name, position, euler);
                  })
        .Function("AttachAndReset",
                  [](Node& node, Ref<Node> parent, std::optional<Ref<Node>> model) {
                      // The node is taken by reference and so must exist. The model may be left
                      // out and then becomes a null reference.
                      UIUtils::AttachAndReset(node, parent, model.value_or(nullptr));
                  })
        .Function("SetActive", [](OrGone<Node> node, bool active) { UIUtils::SetActive(node, active); })
        .Function<&UIUtils::DestroyChildren>("DestroyChildren")
        .Function<&UIUtils::SetAllChildrenActive>("SetAllChildrenActive")
        .Function<&UIUtils::SetAllChildrenLayer>("SetAllChildrenLayer")
        .Function<&UIUtils::AddImage>("AddImage")
        .Function<&UIUtils::GetRectInCanvas>("GetRectInCanvas")
        .Function<&UIUtils::ScreenPointToLocalPoint>("ScreenPointToLocalPoint")
        .Function<&UIUtils::TextureToSprite>("TextureToSprite")
        .Function<&UIUtils::ScaleTextureBilinear>("ScaleTextureBilinear")
        .Function<&UIUtils::SizeTextureBilinear>("SizeTextureBilinear")
        .Function<&UIUtils::RotateTexture>("RotateTexture")
        .Function<&UIUtils::GetCameraRawImage>("GetCameraRawImage")
        .Function<&UIUtils::PrintScreen>("PrintScreen")
        .Function<&UIUtils::PrintScreenNextFrame>("PrintScreenNextFrame")
        .Function<&UIUtils::AngleToVector2D>("AngleToVector2D")
        .Function<&UIUtils::VectorAngle>("VectorAngle")
        .Function<&UIUtils::CopyStr>("CopyStr")
        .Function<&UIUtils::GetCopyStr>("GetCopyStr")
        .Function<&UIUtils::CopyWord>("CopyWord");
}

}  // namespace

void detail::BindScriptUtilities(LuaState& lua) {
    BindCLuaFunction(lua);
    BindLuaUtils(lua);
    BindUIUtils(lua);
}

}  // namespace host
