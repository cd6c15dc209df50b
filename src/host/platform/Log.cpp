/*
 * Turns each message into one printable line and writes it to stderr and, while a file is open, to
 * that file as well. Write drops messages below the current level, then has OneLine build the
 * text. OneLine walks the message, asking Shown for the printable form of each character and
 * OpensQuote whether a quoted value starts there. The level and the file stream are shared by the
 * whole process, so a change to either affects the next Write from any caller.
 */
#include "host/platform/Log.h"

#include <algorithm>
#include <cstdio>
#include <fstream>

#include "host/platform/TextFormat.h"

namespace kw::log {
namespace {

Level g_level = Level::Info;
std::ofstream g_file;

const char* Name(Level level) {
    switch (level) {
        case Level::Debug:
            return "debug";
        case Level::Info:
            return "info";
        case Level::Warning:
            return "warning";
        case Level::Error:
            return "error";
        case Level::Off:
            break;
    }
    return "off";
}

bool IsWordChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           static_cast<unsigned char>(c) >= 0x80;
}

// An apostrophe inside a word ("can't") opens no quoted value.
bool OpensQuote(std::string_view text, size_t pos) {
    const char c = text[pos];
    if (c == '"') return true;
    return c == '\'' && (pos == 0 || !IsWordChar(text[pos - 1]));
}

// The text a log line shows for the character at text[pos]; `length` is how many bytes it
// takes in the message.
std::string Shown(std::string_view text, size_t pos, size_t& length) {
    static const char kHex[] = "0123456789abcdef";
    const auto hex = [](unsigned value) {
        return std::string{'\\', 'x', kHex[(value >> 4) & 0xf], kHex[value & 0xf]};
    };
    const auto c = static_cast<unsigned char>(text[pos]);
    length = 1;
    if (c == '\n') return "\\n";
    if (c == '\r') return "\\r";
    if (c == '\t') return "\\t";
    if (c < 0x20 || c == 0x7f) return hex(c);
    if (c < 0x80) return std::string(1, static_cast<char>(c));
    length = Utf8SequenceLength(text, pos);
    // Zero marks an invalid sequence: only this one byte is escaped, and the scan resumes at the
    // next byte.
    if (length == 0) {
        length = 1;
        return hex(c);
    }
    // C1 controls (a terminal may take U+009B as the start of an escape sequence) and the
    // Unicode line and paragraph separators.
    const auto second = static_cast<unsigned char>(text[pos + 1]);
    if (c == 0xc2 && second < 0xa0) {
        return std::string("\\u00") + kHex[(second >> 4) & 0xf] + kHex[second & 0xf];
    }
    if (c == 0xe2 && second == 0x80) {
        const auto third = static_cast<unsigned char>(text[pos + 2]);
        if (third == 0xa8) return "\\u2028";
        if (third == 0xa9) return "\\u2029";
    }
    return std::string(text.substr(pos, length));
}

std::string CutNote(size_t bytes) {
    return "...(" + std::to_string(bytes) + " more bytes)";
}

}  // namespace

std::string OneLine(std::string_view message) {
    std::string out;
    out.reserve(std::min(message.size(), kMaxMessageBytes) + 32);
    char quote = 0;         // the quote character of the value being copied, 0 outside one
    size_t quoteStart = 0;  // where that value's text starts in `out`
    size_t quoteCut = 0;    // bytes of that value left out
    size_t pos = 0;
    while (pos < message.size()) {
        const char c = message[pos];
        // Tested before either limit, so the closing quote is kept even when its value was cut.
        if (quote != 0 && c == quote) {
            if (quoteCut > 0) out += CutNote(quoteCut);
            out += c;
            quote = 0;
            quoteCut = 0;
            ++pos;
            continue;
        }
        size_t length = 0;
        std::string shown = Shown(message, pos, length);
        // Once one character is left out, the rest of the value goes too, so what stays is an
        // unbroken prefix. With 299 bytes held, a two-byte character makes 301 and starts the cut.
        if (quote != 0 &&
            (quoteCut > 0 || out.size() - quoteStart + shown.size() > kMaxQuotedBytes)) {
            quoteCut += length;
            pos += length;
            continue;
        }
        // A shown form is added whole or not at all, so no escape is split.
        if (out.size() + shown.size() > kMaxMessageBytes) break;
        out += shown;
        if (quote == 0 && OpensQuote(message, pos)) {
            quote = c;
            quoteStart = out.size();
        }
        pos += length;
    }
    // Reached when the message ends inside a cut value. The loop cannot have stopped early then,
    // so at most one of these two notes is added.
    if (quoteCut > 0) out += CutNote(quoteCut);
    // Counts message bytes, not escaped ones: 2500 plain letters leave 2000 and "...(500 more
    // bytes)".
    if (pos < message.size()) out += CutNote(message.size() - pos);
    return out;
}

void SetLevel(Level level) {
    g_level = level;
}
Level GetLevel() {
    return g_level;
}

// The match is exact and case-sensitive; on false, out keeps its old value.
bool ParseLevel(std::string_view text, Level& out) {
    for (Level l : {Level::Debug, Level::Info, Level::Warning, Level::Error, Level::Off}) {
        if (text == Name(l)) {
            out = l;
            return true;
        }
    }
    return false;
}

bool OpenFile(const std::filesystem::path& file) {
    // Opening a stream that is already open fails, so the previous file is closed first.
    CloseFile();
    g_file.open(file, std::ios::app);
    return g_file.is_open();
}

void CloseFile() {
    if (g_file.is_open()) g_file.close();
}

void Write(Level level, std::string_view message) {
    // The second test matters for a message whose own level is Off, which is not below Off.
    if (level < g_level || g_level == Level::Off) return;
    const std::string line = OneLine(message);
    std::fprintf(stderr, "[%s] %s\n", Name(level), line.c_str());
    if (g_file.is_open()) {
        g_file << '[' << Name(level) << "] " << line << '\n';
        // Flushed per line, so the last lines survive if the process dies.
        g_file.flush();
    }
}

}  // namespace kw::log
