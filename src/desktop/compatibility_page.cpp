#include "desktop/compatibility_page.h"

#include <cctype>
#include <iterator>

namespace vz {
namespace {

struct Replacement {
    const char* from;
    const char* to;
};

// The page is UTF-8; each of its letters beyond ASCII becomes the same letter as the program
// spells it, which is a byte of the ANSI code page on Windows. The named entities go too.
constexpr Replacement kLetters[] = {
    {"\xC3\xA1", "á"}, {"\xC3\xA9", "é"}, {"\xC3\xAD", "í"}, {"\xC3\xB3", "ó"}, {"\xC3\xBA", "ú"},
    {"\xC3\xB1", "ñ"}, {"\xC3\xBC", "ü"}, {"\xC3\x81", "Á"}, {"\xC3\x89", "É"}, {"\xC3\x8D", "Í"},
    {"\xC3\x93", "Ó"}, {"\xC3\x9A", "Ú"}, {"\xC3\x91", "Ñ"}, {"\xC2\xBF", "¿"}, {"\xC2\xA1", "¡"},
    {"\xC2\xAB", "«"}, {"\xC2\xBB", "»"}, {"&laquo;", "«"},  {"&raquo;", "»"},  {"&nbsp;", " "},
    {"&lt;", "<"},     {"&gt;", ">"},     {"&quot;", "\""},  {"&amp;", "&"},
};

// Tags that end a line of text.
bool endsLine(const std::string& tag) {
    for (const char* block : {"p", "h1", "h2", "h3", "tr", "li", "br", "table", "ul", "div"}) {
        if (tag == block)
            return true;
    }
    return false;
}

std::string spelled(std::string text) {
    for (const Replacement& letter : kLetters) {
        const std::string from = letter.from;
        for (std::size_t at = text.find(from); at != std::string::npos;
             at = text.find(from, at + std::char_traits<char>::length(letter.to))) {
            text.replace(at, from.size(), letter.to);
        }
    }
    return text;
}

// Blanks and line breaks of the source shrink to one blank, as a browser shows them.
void addText(std::string& line, const std::string& text) {
    for (char c : text) {
        const bool blank = std::isspace(static_cast<unsigned char>(c)) != 0;
        if (blank && (line.empty() || line.back() == ' '))
            continue;
        line += blank ? ' ' : c;
    }
}

void endLine(std::vector<std::string>& lines, std::string& line) {
    while (!line.empty() && line.back() == ' ')
        line.pop_back();
    if (!line.empty())
        lines.push_back(spelled(line));
    line.clear();
}

}  // namespace

std::vector<std::string> pageLines(const std::string& html) {
    std::vector<std::string> lines;
    std::string line;
    std::size_t at = 0;
    // What the head holds (title, style) is not the page's text.
    const std::size_t body = html.find("<body");
    if (body != std::string::npos)
        at = body;
    while (at < html.size()) {
        const std::size_t open = html.find('<', at);
        addText(line, html.substr(at, open == std::string::npos ? std::string::npos : open - at));
        if (open == std::string::npos)
            break;
        const std::size_t close = html.find('>', open);
        if (close == std::string::npos)
            break;
        std::string tag;
        for (std::size_t i = open + 1;
             i < close && (std::isalnum(static_cast<unsigned char>(html[i])) ||
                           (i == open + 1 && html[i] == '/'));
             ++i) {
            if (html[i] != '/')
                tag += static_cast<char>(std::tolower(static_cast<unsigned char>(html[i])));
        }
        const bool closing = html[open + 1] == '/';
        if (endsLine(tag)) {
            endLine(lines, line);
            // A blank line before each heading, paragraph and table, as the page spaces them.
            const bool spaced =
                tag == "h1" || tag == "h2" || tag == "h3" || tag == "p" || tag == "table";
            if (spaced && !closing && !lines.empty() && !lines.back().empty())
                lines.emplace_back();
            if (tag == "li" && !closing)
                line = "- ";
        } else if ((tag == "td" || tag == "th") && !closing && !line.empty()) {
            addText(line, " | ");
        }
        at = close + 1;
    }
    endLine(lines, line);
    return lines;
}

TCompatibilidad::TCompatibilidad()
    : Form("TCompatibilidad", " :: Lista de Compatibilidad", 560, 409) {}

void TCompatibilidad::showPage(const std::string& html) {
    memoLista.setLines(pageLines(html));
}

}  // namespace vz
