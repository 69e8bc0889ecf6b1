#include "host/script/LuaXml.h"

#include <algorithm>
#include <set>

#include <pugixml.hpp>

#include "engine/core/Log.h"
#include "engine/core/Strings.h"

namespace host {
namespace {

using namespace engine;

/// An element is two tables, and Lua reads them 200 deep.
constexpr int MaxLevel = 90;

bool IsCodePoint(unsigned code) {
    return code < 0xD800 || (code >= 0xE000 && code < 0x110000);
}

/// The length of the complete Lua escape at the start of the text; 0 when its backslash begins none.
std::size_t EscapeLength(std::string_view text) {
    if (text.size() < 2)
        return 0;
    if (Contains("abfnrtvz\\\"'\n\r", text.substr(1, 1)))
        return 2;
    if (text[1] == 'x')
        return text.size() >= 4 && ParseNumber<unsigned>(text.substr(2, 2), 16) ? 4 : 0;
    if (text.starts_with("\\u{")) {
        const std::size_t end = text.find_first_not_of("0123456789abcdefABCDEF", 3);
        const bool closed = end != std::string_view::npos && text[end] == '}';
        const unsigned code = closed ? ParseNumber<unsigned>(text.substr(3, end - 3), 16).value_or(~0u) : ~0u;
        return IsCodePoint(code) ? end + 1 : 0;
    }
    const std::string_view digits =
        text.substr(1, std::min<std::size_t>(text.substr(1, 3).find_first_not_of("0123456789"), 3));
    return ParseNumber<std::uint8_t>(digits) ? digits.size() + 1 : 0;
}

/// Stored files may rely on Lua escapes, so complete ones stay. Nothing else can end the string.
std::string Quote(std::string_view text) {
    std::string quoted = "\"";
    while (!text.empty()) {
        const std::size_t escape = text[0] == '\\' ? EscapeLength(text) : 0;
        if (escape > 0)
            quoted += text.substr(0, escape);
        else if (const std::size_t special = std::string_view("\\\"\n\r").find(text[0]);
                 special != std::string_view::npos)
            quoted += {'\\', "\\\"nr"[special]};
        else
            quoted += text[0];
        text.remove_prefix(std::max<std::size_t>(escape, 1));
    }
    return quoted + '"';
}

std::string Key(std::string_view name) {
    constexpr std::string_view Keywords =
        " and break do else elseif end false for function goto if in local nil not or repeat return then true until "
        "while ";
    // LuaJIT takes any byte above 127 for a letter, and XML lets no name begin with a digit.
    const bool plain =
        std::ranges::all_of(name, [](unsigned char c) { return c > 127 || c == '_' || std::isalnum(c); });
    return plain && !Contains(Keywords, fmt::format(" {} ", name)) ? std::string(name) : "[" + Quote(name) + "]";
}

void WriteNode(std::string& out, const pugi::xml_node& node, int level) {
    if (level > MaxLevel)
        throw Error("The XML is nested too deeply");
    const std::string tabs(level, '\t');
    out += fmt::format("{}Name = {},\n", tabs, Quote(node.type() == pugi::node_cdata ? "#cdata-section" : node.name()));

    out += tabs + "Attributes = { \n";
    std::set<std::string_view> names;
    for (const pugi::xml_attribute& attribute : node.attributes()) {
        if (!names.insert(attribute.name()).second)
            throw Error("The XML repeats the attribute {}", attribute.name());
        out += fmt::format("{}\t{} = {},\n", tabs, Key(attribute.name()), Quote(attribute.value()));
    }
    out += tabs + "},\n";

    out += tabs + "ChildNodes = { \n";
    std::string innerText;
    int count = 0;
    for (const pugi::xml_node& child : node.children()) {
        if (child.type() == pugi::node_pcdata) {
            innerText = child.value();
            std::erase_if(innerText, [](char c) { return c == '\r' || c == '\n'; });
        } else if (child.type() != pugi::node_comment) {
            out += fmt::format("{0}\t[{1}] = {{ \n{0}\t", tabs, ++count);
            WriteNode(out, child, level + 1);
            out += tabs + "\t},\n";
        }
    }
    out += tabs + "}, \n";
    out += fmt::format("{}InnerText = {},\n", tabs, Quote(innerText));
}

/// `name` is what stands between "&" and ";".
bool IsReference(std::string_view name) {
    if (!name.starts_with('#'))
        return name == "amp" || name == "lt" || name == "gt" || name == "quot" || name == "apos";
    const bool hex = name.starts_with("#x");
    const unsigned code = ParseNumber<unsigned>(name.substr(hex ? 2 : 1), hex ? 16 : 10).value_or(0);
    return code > 0 && IsCodePoint(code);
}

/// Finds the stray "&" and "<" that the parser lets pass, in a document whose references have not been replaced.
struct StrayMarkup final : pugi::xml_tree_walker {
    static void Check(std::string_view text) {
        for (std::size_t at; (at = text.find_first_of("&<")) != std::string_view::npos; text.remove_prefix(at + 1)) {
            const std::size_t end = text.find(';', at);
            if (text[at] == '<' || end == std::string_view::npos || !IsReference(text.substr(at + 1, end - at - 1)))
                throw Error("The XML has a stray \"{}\"", text[at]);
        }
    }

    bool for_each(pugi::xml_node& node) override {
        if (node.type() == pugi::node_pcdata)
            Check(node.value());
        for (const pugi::xml_attribute& attribute : node.attributes())
            Check(attribute.value());
        return true;
    }
};

pugi::xml_document Parse(std::string_view xml, unsigned options) {
    if (xml.find('\0') != std::string_view::npos)  // the parser would take it for the end
        throw Error("The XML holds a zero byte");
    pugi::xml_document document;
    if (const auto result = document.load_buffer(xml.data(), xml.size(), options, pugi::encoding_utf8); !result)
        throw Error("The XML is malformed at byte {}: {}", result.offset, result.description());
    return document;
}

}  // namespace

std::string LuaXml::ToLuaText(std::string_view xml) {
    // As a fragment, so that text beside the root is seen instead of dropped.
    constexpr unsigned Options = pugi::parse_default | pugi::parse_pi | pugi::parse_comments | pugi::parse_fragment;
    StrayMarkup check;
    Parse(xml, Options & ~pugi::parse_escapes).traverse(check);
    const pugi::xml_document document = Parse(xml, Options);
    const auto isContent = [](const pugi::xml_node& node) {
        return node.type() != pugi::node_comment && node.type() != pugi::node_pi;
    };
    if (!document.document_element() || std::count_if(document.begin(), document.end(), isContent) != 1)
        throw Error("The XML must have one root element");

    std::string out = "{\n";
    WriteNode(out, document.document_element(), 1);
    return out + "}\n";
}

}  // namespace host
