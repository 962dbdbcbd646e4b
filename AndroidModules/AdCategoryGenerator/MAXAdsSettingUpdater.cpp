#include "AndroidModules/AdCategoryGenerator/MAXAdsSettingUpdater.h"

#include <algorithm>
#include <iterator>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string_view>

#include "Engine/Core/AtomicFile.h"
#include "Engine/Errors/Exceptions.h"

namespace Torvask {
namespace {

constexpr std::string_view kKeywords[] = {
    "alignas", "alignof", "and", "and_eq", "asm", "auto", "bitand", "bitor", "bool", "break", "case", "catch", "char",
    "char8_t", "char16_t", "char32_t", "class", "compl", "concept", "const", "consteval", "constexpr", "constinit",
    "const_cast", "continue", "co_await", "co_return", "co_yield", "decltype", "default", "delete", "do", "double",
    "dynamic_cast", "else", "enum", "explicit", "export", "extern", "false", "float", "for", "friend", "goto", "if",
    "inline", "int", "long", "mutable", "namespace", "new", "noexcept", "not", "not_eq", "nullptr", "operator", "or",
    "or_eq", "private", "protected", "public", "register", "reinterpret_cast", "requires", "return", "short", "signed",
    "sizeof", "static", "static_assert", "static_cast", "struct", "switch", "template", "this", "thread_local", "throw",
    "true", "try", "typedef", "typeid", "typename", "union", "unsigned", "using", "virtual", "void", "volatile",
    "wchar_t", "while", "xor", "xor_eq", "NULL"};

std::string trim(const std::string& text) {
    const char* blanks = " \t\r\n\f\v";
    std::size_t first = text.find_first_not_of(blanks);
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

/// Why `name` cannot be an enumeration member, or "" when it can.
std::string invalidIdentifier(const std::string& name) {
    auto letter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; };
    auto digit = [](char c) { return c >= '0' && c <= '9'; };
    if (!letter(name[0]) || !std::all_of(name.begin(), name.end(), [&](char c) { return letter(c) || digit(c); }))
        return "is not an identifier (letters, digits and '_', not starting with a digit)";
    if (std::find(std::begin(kKeywords), std::end(kKeywords), name) != std::end(kKeywords)) return "is a C++ keyword";
    if (name.rfind("__", 0) == 0 || (name.size() > 1 && name[0] == '_' && name[1] >= 'A' && name[1] <= 'Z') ||
        name.find("__") != std::string::npos)
        return "is a reserved identifier";
    return "";
}

/// Appends the usable names of one unit list to `names`.
void collect(const nlohmann::json& config, const char* platform, const std::string& file, std::vector<std::string>& names,
             std::vector<std::string>& notes) {
    const nlohmann::json* list = nullptr;
    if (config.is_object() && config.contains("MAXAds") && config["MAXAds"].is_object() && config["MAXAds"].contains(platform)) {
        const auto& p = config["MAXAds"][platform];
        if (p.is_object() && p.contains("AdUnitList") && p["AdUnitList"].is_array()) list = &p["AdUnitList"];
    }
    if (!list) return;
    for (std::size_t i = 0; i < list->size(); ++i) {
        const std::string field = std::string("MAXAds.") + platform + ".AdUnitList[" + std::to_string(i) + "].Category";
        const auto& unit = (*list)[i];
        if (!unit.is_object() || !unit.contains("Category") || !unit["Category"].is_string()) {
            notes.push_back(field + ": no category; the unit is skipped");
            continue;
        }
        const std::string name = trim(unit["Category"].get<std::string>());
        if (name.empty()) {
            notes.push_back(field + ": empty category; the unit is skipped");
            continue;
        }
        if (std::string why = invalidIdentifier(name); !why.empty())
            throw engine::DataFileException(file, field, "\"" + name + "\" " + why);
        if (std::find(names.begin(), names.end(), name) != names.end()) {
            notes.push_back(field + ": \"" + name + "\" is already a category; written once");
            continue;
        }
        names.push_back(name);
    }
}
} // namespace

MAXAdsSettingUpdater::MAXAdsSettingUpdater(std::filesystem::path root) : _root(std::move(root)) {}

void MAXAdsSettingUpdater::Update() { createEnumClass(); }

namespace {
/// One platform's conditional block: the enumeration of `names` (values from their order, from 0)
/// with its name and parse functions.
void appendBlock(std::ostringstream& text, const char* condition, const std::vector<std::string>& names) {
    text << "#if " << condition << "\n"
            "/// An ad placement; every ad operation is keyed by one.\n"
            "enum class AdCategory : std::int32_t {\n";
    for (std::size_t i = 0; i < names.size(); ++i) text << "    " << names[i] << " = " << i << ",\n";
    text << "};\n"
            "\n"
            "/// The member's name as the configuration spells it, or \"\" for a value that names no member.\n"
            "constexpr std::string_view AdCategoryName(AdCategory category) noexcept {\n"
            "    switch (category) {\n";
    for (const auto& name : names) text << "    case AdCategory::" << name << ": return \"" << name << "\";\n";
    text << "    }\n"
            "    return \"\";\n"
            "}\n"
            "\n"
            "/// The member named `name` (exact case), or nullopt when no member has that name.\n"
            "constexpr std::optional<AdCategory> ParseAdCategory([[maybe_unused]] std::string_view name) noexcept {\n";
    for (const auto& name : names) text << "    if (name == \"" << name << "\") return AdCategory::" << name << ";\n";
    text << "    return std::nullopt;\n"
            "}\n"
            "#endif\n";
}
} // namespace

std::string MAXAdsSettingUpdater::EnumText(const nlohmann::json& config, const std::string& file, std::vector<std::string>& notes) {
    std::vector<std::string> ios;
    std::vector<std::string> android;
    collect(config, "IOS", file, ios, notes);
    collect(config, "Android", file, android, notes);

    std::ostringstream text;
    text << "// <auto-generated>\n"
            "// Generated from assets/Resources/AppConfig.json (the Category names of the configured ad\n"
            "// units) by the ad-category generator. Do not edit by hand: change the configuration and run\n"
            "// the generator again.\n"
            "// </auto-generated>\n"
            "#pragma once\n"
            "#include <cstdint>\n"
            "#include <optional>\n"
            "#include <string_view>\n"
            "\n"
            "namespace Torvask {\n"
            "\n";
    appendBlock(text, iosCondition, ios);
    text << "\n";
    appendBlock(text, androidCondition, android);
    text << "\n"
            "} // namespace Torvask\n";
    return text.str();
}

void MAXAdsSettingUpdater::createEnumClass() {
    _notes.clear();
    const std::filesystem::path configFile = _root / appConfigFilePath;
    std::ifstream in(configFile);
    if (!in) throw engine::DataFileException(configFile.string(), "", "cannot be read");
    nlohmann::json config = nlohmann::json::parse(in, nullptr, false);
    if (config.is_discarded()) throw engine::DataFileException(configFile.string(), "", "is not valid JSON");
    const std::string text = EnumText(config, configFile.string(), _notes);
    const std::filesystem::path output = _root / adCategoryCsFilePath;
    if (!engine::AtomicFile::Write(output, text)) throw std::runtime_error("Cannot write '" + output.string() + "'.");
}

} // namespace Torvask
