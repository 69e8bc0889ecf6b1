#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "engine/core/Enum.h"
#include "engine/scene/Component.h"

namespace host {

/// General-purpose functions: time stamps, texts, digests and ciphers, files, and what the device says of itself.
class MiscUtils {
public:
    /// A reading of the local clock and calendar.
    using DateTime = std::chrono::local_time<std::chrono::microseconds>;
    using MaybeText = std::optional<std::string>;
    enum class Encoding { Utf8, Utf16 };

    static DateTime Now();
    /// These four take the local zone to be as far from UTC as it was on 1970-01-01.
    static std::int64_t DateTimeToTimestampInMilliseconds(DateTime time);
    static std::int64_t DateTimeToTimestampInSeconds(DateTime time);
    static DateTime TimestampInMillisecondsToDateTime(std::int64_t milliseconds);
    static DateTime TimestampInSecondsToDateTime(std::int64_t seconds);

    /// In Chinese numerals; throws outside 0 to 99999.
    static std::string NumToString(int number);
    static std::string GetRandomString(int length);
    /// A Chinese character counts 2, an ASCII character 1.
    static int GetStringLengthByGBK(std::string_view text);
    static std::string ReduceStringToLength(std::string text, int length, std::string_view replaceTxt);

    /// Whatever returns a `MaybeText` gives nothing for empty input.
    static MaybeText GetMd5Hash(std::string_view text);
    static MaybeText GetSha1Hash(std::string_view text);
    static MaybeText GetMD5HashFromFile(const std::string& fileName);
    static MaybeText EncodeBase64(Encoding encoding, std::string_view text);
    static MaybeText EncodeBase64(std::string_view bytes);
    static std::string DecodeBase64(Encoding encoding, std::string_view text);
    static std::string DecodeBase64ToBytes(std::string_view text);
    /// In ECB mode, as Base64.
    static MaybeText AesEncrypt(std::string_view text, std::string_view key);
    /// `rsaKey` is the modulus in Base64.
    static MaybeText RSAEncrypt(std::string_view content, std::string_view rsaKey);

    /// `isReplace` deletes the target folder first, `isDeleteExist` only the files that are in the way.
    static void CopyDirectory(const std::string& source, const std::string& target, bool isDeleteExist, bool isReplace,
                              const std::string& searchPattern);
    static bool CreateTextFile(const std::string& path, std::string_view contents);
    static bool CreateBytesFile(const std::string& path, std::string_view bytes);

    static std::string GetDeviceMacAddress();
    static std::string GetDeviceIMEI_IDFA();
    /// 1 for IPv4, 2 for IPv6.
    static MaybeText GetIP(int addressType);
    static std::string GetAndroidId();
    static std::string GetCurrentPlatform() { return "Android"; }
    static bool IsNetworkConnecting();

    static engine::RoutineHandle InvokeForRealTime(engine::Component& host, std::function<void()> action, float delay);
    static engine::RoutineHandle InvokeForUnrealTime(engine::Component& host, std::function<void()> action,
                                                     float delay);

    static float GetMillionFromByte(std::int64_t bytes) { return static_cast<float>(bytes) * 0x1p-20f; }

    template <class T>
    static int GetEnumCount() {
        if constexpr (engine::NamedEnum<T>)
            return static_cast<int>(engine::SplitEnumNames(EnumNames(T{})).size());
        else
            return 0;
    }
};

}  // namespace host
