#pragma once

#include <string>
#include <string_view>

namespace host {

/// Turns an XML document into the text of a Lua table of `Name`, `Attributes`, `ChildNodes` and `InnerText`.
struct LuaXml {
    /// Throws when the text is not well-formed, or is nested deeper than Lua can read.
    static std::string ToLuaText(std::string_view xml);
};

}  // namespace host
