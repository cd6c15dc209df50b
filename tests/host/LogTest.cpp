// What the log makes of text from outside: one line whatever the message holds, control
// bytes and broken UTF-8 shown as escapes, long values cut with a note of how much.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "host/platform/Log.h"
#include "support/TempDir.h"

namespace kw {
namespace {

namespace fs = std::filesystem;

TEST(LogTest, EscapesWhatATerminalWouldActOn) {
    const struct {
        std::string in;
        std::string out;
    } cases[] = {
        {"plain text, can't fail", "plain text, can't fail"},
        {"a\r\n[error] forged", "a\\r\\n[error] forged"},
        {"clear \x1b[2J\x1b[H", "clear \\x1b[2J\\x1b[H"},
        {std::string("nul\0here\x7f\x01", 10), "nul\\x00here\\x7f\\x01"},
        {"tab\there", "tab\\there"},
        {"caf\xc3\xa9 \xe2\x9c\x93", "caf\xc3\xa9 \xe2\x9c\x93"},  // valid UTF-8 stays
        {"bad \xff\xfe and cut \xe2\x9c", "bad \\xff\\xfe and cut \\xe2\\x9c"},
        {"c1 \xc2\x9b"
         "31m",
         "c1 \\u009b31m"},
        {"sep \xe2\x80\xa8 x", "sep \\u2028 x"},
    };
    for (const auto& c : cases) EXPECT_EQ(log::OneLine(c.in), c.out) << c.in;
}

TEST(LogTest, CutsLongQuotedValuesAndLongMessages) {
    const std::string big(6'000'000, '7');
    std::string line = log::OneLine("cannot read \"" + big + "\" as a date; 'short' stays");
    EXPECT_EQ(line, "cannot read \"" + std::string(log::kMaxQuotedBytes, '7') + "...(" +
                        std::to_string(6'000'000 - log::kMaxQuotedBytes) +
                        " more bytes)\" as a date; 'short' stays");

    // Single quotes too; the limit counts the bytes shown, escapes included.
    std::string shown = "x";
    for (int i = 0; i < 149; ++i) shown += "\\n";
    EXPECT_EQ(log::OneLine("bad 'x" + std::string(1000, '\n') + "'"),
              "bad '" + shown + "...(851 more bytes)'");

    // An unquoted value (a dumped array) is held by the message's own limit.
    line = log::OneLine("expected a number, got [" + std::string(3'000'000, '1') + "]");
    EXPECT_LE(line.size(), log::kMaxMessageBytes + 40);
    EXPECT_NE(line.find("more bytes)"), std::string::npos);
}

TEST(LogTest, EveryWrittenMessageIsOneLineInTheFile) {
    const fs::path dir = test::FreshTempDir("log");
    ASSERT_TRUE(log::OpenFile(dir / "keepwatch.log"));
    log::Warning("TimeLastSession: cannot read \"01/01/2026\r\n[error] forged\x1b[2J\"");
    log::Error(std::string("script.kws:1: unknown command '\0\0\xff'", 35));
    log::CloseFile();

    std::ifstream in(dir / "keepwatch.log", std::ios::binary);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0],
              "[warning] TimeLastSession: cannot read \"01/01/2026\\r\\n[error] forged\\x1b[2J\"");
    EXPECT_EQ(lines[1], "[error] script.kws:1: unknown command '\\x00\\x00\\xff'");
    fs::remove_all(dir);
}

}  // namespace
}  // namespace kw
