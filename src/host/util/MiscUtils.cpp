#include "host/util/MiscUtils.h"

#include <ctime>

#include "engine/core/Random.h"
#include "engine/core/Strings.h"
#include "engine/core/Time.h"
#include "engine/core/Utf16.h"
#include "engine/crypto/Crypto.h"
#include "host/util/LogUtils.h"
#include "host/util/Utils.h"
#include "host/util/WaitForUtils.h"

namespace host {
namespace {

using namespace engine;
namespace chrono = std::chrono;
using MaybeText = MiscUtils::MaybeText;

chrono::seconds UtcOffsetAt(std::time_t moment) {
    std::tm local{};
    localtime_r(&moment, &local);
    return chrono::seconds(local.tm_gmtoff);
}

template <class Unit>
std::int64_t ToTimestamp(MiscUtils::DateTime time) {
    return chrono::round<Unit>(time.time_since_epoch() - UtcOffsetAt(0)).count();
}

template <class Unit>
MiscUtils::DateTime ToDateTime(std::int64_t timestamp) {
    constexpr std::int64_t Limit = chrono::duration_cast<Unit>(chrono::years(10'000)).count();
    if (timestamp < -Limit || timestamp > Limit)
        throw Error("The time stamp {} is out of range", timestamp);
    return MiscUtils::DateTime(Unit(timestamp) + UtcOffsetAt(0));
}

Routine CallAfter(WaitForUtils::Wait wait, bool waits, std::function<void()> action) {
    if (waits)
        co_await wait;
    if (action)
        action();
}

}  // namespace

MiscUtils::DateTime MiscUtils::Now() {
    const auto now = The<Time>().wallClock();
    return DateTime(chrono::floor<chrono::microseconds>(now.time_since_epoch()) +
                    UtcOffsetAt(chrono::system_clock::to_time_t(now)));
}

std::int64_t MiscUtils::DateTimeToTimestampInMilliseconds(DateTime time) {
    return ToTimestamp<chrono::milliseconds>(time);
}

std::int64_t MiscUtils::DateTimeToTimestampInSeconds(DateTime time) {
    return ToTimestamp<chrono::seconds>(time);
}

MiscUtils::DateTime MiscUtils::TimestampInMillisecondsToDateTime(std::int64_t milliseconds) {
    return ToDateTime<chrono::milliseconds>(milliseconds);
}

MiscUtils::DateTime MiscUtils::TimestampInSecondsToDateTime(std::int64_t seconds) {
    return ToDateTime<chrono::seconds>(seconds);
}

std::string MiscUtils::NumToString(int number) {
    constexpr std::array Digits{"零", "一", "二", "三", "四", "五", "六", "七", "八", "九"};
    constexpr std::u32string_view Units = U"零十百千万";
    if (number < 0 || number > 99999)
        throw Error("{} cannot be written in Chinese numerals", number);

    std::string text;
    for (int position = 0; number > 0; ++position, number /= 10) {
        if (number % 10 != 0)
            text.insert(0, Digits[number % 10] + ToUtf8(Units.substr(position, position > 0 ? 1 : 0)));
        else if (!text.empty() && !text.starts_with(Digits[0]))
            text.insert(0, Digits[0]);
    }
    return text.starts_with("一十") ? ReplaceAll(text, "一十", "十") : text;
}

std::string MiscUtils::GetRandomString(int length) {
    constexpr std::string_view Alphabet = "1234567890ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    std::string text(std::max(length, 0), '\0');
    for (char& c : text)
        c = Alphabet[The<Random>().Range(0, static_cast<int>(Alphabet.size()))];
    return text;
}

int MiscUtils::GetStringLengthByGBK(std::string_view text) {
    const std::size_t units = ToUtf16(text).size();
    return static_cast<int>(units + (text.size() - units) / 2);
}

std::string MiscUtils::ReduceStringToLength(std::string text, int length, std::string_view replaceTxt) {
    if (GetStringLengthByGBK(text) <= length)
        return text;
    // By code points, so that half an emoji is never left.
    for (std::u32string kept = ToUtf32(text); GetStringLengthByGBK(text) + 2 > length; text = ToUtf8(kept)) {
        if (kept.empty()) {
            LogUtils::Log(fmt::format("A text cannot be reduced to the length {}", length), true);
            return text;
        }
        kept.pop_back();
    }
    return text.append(replaceTxt);
}

MaybeText MiscUtils::GetMd5Hash(std::string_view text) {
    return text.empty() ? MaybeText() : Md5(text);
}

MaybeText MiscUtils::GetSha1Hash(std::string_view text) {
    return text.empty() ? MaybeText() : Sha1(text);
}

MaybeText MiscUtils::EncodeBase64(Encoding encoding, std::string_view text) {
    if (encoding == Encoding::Utf8)
        return EncodeBase64(text);
    std::string bytes;
    for (const char16_t unit : ToUtf16(text))
        bytes += {static_cast<char>(unit), static_cast<char>(unit >> 8)};
    return EncodeBase64(bytes);
}

MaybeText MiscUtils::EncodeBase64(std::string_view bytes) {
    return bytes.empty() ? MaybeText() : ToBase64(bytes);
}

std::string MiscUtils::DecodeBase64(Encoding encoding, std::string_view text) {
    const std::string bytes = FromBase64(text);
    if (bytes.empty())
        return std::string(text);
    if (encoding == Encoding::Utf8)
        return Utils::ByteToString(bytes);
    std::u16string units;
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2)
        units += static_cast<char16_t>((bytes[i] & 0xFF) | (bytes[i + 1] & 0xFF) << 8);
    return FromUtf16(units);
}

std::string MiscUtils::DecodeBase64ToBytes(std::string_view text) {
    return FromBase64(text);
}

MaybeText MiscUtils::AesEncrypt(std::string_view text, std::string_view key) {
    return text.empty() || key.empty() ? MaybeText() : ToBase64(engine::AesEncrypt(text, key));
}

MaybeText MiscUtils::RSAEncrypt(std::string_view content, std::string_view rsaKey) {
    return content.empty() ? MaybeText() : ToBase64(RsaEncryptWithModulus(content, FromBase64(rsaKey)));
}

RoutineHandle MiscUtils::InvokeForRealTime(Component& host, std::function<void()> action, float delay) {
    return host.StartRoutine(CallAfter(WaitForUtils::WaitForSecondsRealtime(delay), delay > 0, std::move(action)));
}

RoutineHandle MiscUtils::InvokeForUnrealTime(Component& host, std::function<void()> action, float delay) {
    return host.StartRoutine(CallAfter(WaitForUtils::WaitForSecond(delay), delay > 0, std::move(action)));
}

}  // namespace host
