/*
 * Gives the content tests their access to the shipped resources: it finds the folder, reads text,
 * comma-separated lists and JSON, and decodes images to plain RGBA. It also turns key titles into
 * the letters shown, through a table of placeholder symbols that the two symbol checks share. A
 * missing file is answered differently at each level: readFile returns nothing, listFile records a
 * test failure, and jsonFile throws.
 */
#include "ResourceFiles.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>

namespace content {

std::filesystem::path resources() {
    // An empty variable counts as unset and falls back to the folder fixed at build time.
    if (const char* env = std::getenv("TORVANTA_RESOURCES"); env && *env) return env;
    return TORVANTA_RESOURCE_DIR;
}

std::optional<std::string> readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

std::vector<std::string> entriesOf(const std::string& text) {
    std::vector<std::string> out;
    std::string::size_type start = 0;
    while (true) {
        const auto comma = text.find(',', start);
        // At the last entry comma is npos, and substr cuts the oversized length to what is left.
        // Empty text gives one empty entry, and a,,b gives three.
        out.push_back(text.substr(start, comma - start));
        if (comma == std::string::npos) return out;
        start = comma + 1;
    }
}

std::vector<std::string> listFile(const std::string& name) {
    const auto text = readFile(resources() / "lists" / (name + ".txt"));
    EXPECT_TRUE(text) << name << ".txt is missing";
    return text ? entriesOf(*text) : std::vector<std::string>{};
}

nlohmann::json jsonFile(const std::filesystem::path& path) {
    const auto text = readFile(path);
    if (!text) throw std::runtime_error(path.string() + " is missing");
    return nlohmann::json::parse(*text);
}

const std::vector<Language>& languages() {
    static const std::vector<Language> rows{
        {"en", "q_eng", "a_eng", 26},         {"fr", "q_french", "a_french", 28},
        {"es", "q_spanish", "a_spanish", 26}, {"pt", "q_portugese", "a_portugese", 31},
        {"de", "q_german", "a_german", 30},   {"nl", "q_dutch", "a_dutch", 26},
        {"it", "q_italian", "a_italian", 26}, {"ru", "q_russian", "a_russian", 33},
    };
    return rows;
}

namespace {

struct Row {
    const char* symbol;
    const char* letter;
};

// In lookup order: the first row whose symbol matches gives the letter.
const Row kPlaceholders[] = {
    {"@", "È"}, {"$", "É"}, {"$$", "Ã"}, {"%%", "Á"}, {"&&", "Ç"}, {"**", "É"}, {"++", "Ó"}, {"%", "Ä"},
    {"&", "ß"}, {"*", "Ö"}, {"+", "Ü"}, {"0", "Л"},  {"1", "Б"},  {"2", "Г"},  {"3", "Д"},  {"4", "Ё"},
    {"5", "Ж"}, {"6", "З"}, {"7", "И"}, {"8", "Й"},  {"9", "К"},  {"#", "П"},  {"^", "У"},  {"(", "Ф"},
    {")", "Ц"}, {"*", "Ч"}, {"<", "Ш"}, {">", "Щ"},  {"?", "Ъ"},  {"_", "Ы"},  {"-", "Ь"},  {"!", "Э"},
    {"+", "Ю"}, {"=", "Я"},
};

// Russian letters written with the Latin letter they look like.
const std::map<std::string, std::string> kRussianLookAlikes{
    {"a", "А"}, {"b", "В"}, {"e", "Е"}, {"m", "М"}, {"h", "Н"},
    {"o", "О"}, {"p", "Р"}, {"c", "С"}, {"t", "Т"}, {"x", "Х"},
};

} // namespace

// The Russian cases come first because * and + stand twice in the table, with Ö and Ü ahead of Ч
// and Ю. A title is compared whole, so $$ gives Ã and not É. What matches nothing is upper-cased:
// b gives B, but В on a Russian key.
std::string displayLetter(const std::string& title, bool russian) {
    if (russian) {
        if (title == "*") return "Ч";
        if (title == "+") return "Ю";
        if (const auto it = kRussianLookAlikes.find(title); it != kRussianLookAlikes.end()) return it->second;
    }
    for (const auto& row : kPlaceholders)
        if (title == row.symbol) return row.letter;
    std::string upper = title;
    // Touches only ASCII letters, so the bytes of UTF-8 letters pass unchanged.
    for (char& c : upper)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return upper;
}

bool isAnswerSymbol(char c) {
    for (const auto& row : kPlaceholders)
        if (std::strlen(row.symbol) == 1 && row.symbol[0] == c) return true;
    return false;
}

bool isTwoSymbolCode(const std::string& s) {
    for (const auto& row : kPlaceholders)
        if (std::strlen(row.symbol) == 2 && s == row.symbol) return true;
    return false;
}

std::optional<Picture> decode(const std::filesystem::path& path) {
    SDL_Surface* loaded = IMG_Load(path.string().c_str());
    if (!loaded) return std::nullopt;
    // RGBA32 puts the bytes in the order red, green, blue, alpha whatever the byte order of the
    // machine.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) return std::nullopt;
    Picture out{rgba->w, rgba->h, {}};
    const auto* pixels = static_cast<const unsigned char*>(rgba->pixels);
    // Copies row by row because pitch, the bytes from one row to the next, may exceed width times
    // 4.
    for (int y = 0; y < rgba->h; ++y)
        out.rgba.insert(out.rgba.end(), pixels + y * rgba->pitch, pixels + y * rgba->pitch + rgba->w * 4);
    SDL_FreeSurface(rgba);
    return out;
}

} // namespace content
