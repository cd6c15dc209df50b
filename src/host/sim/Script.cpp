/*
 * Turns script text into a list of commands and rejects whatever can be judged without a loaded
 * scene. Script::Load reads a file in chunks and passes its bytes to Script::Parse, which gives
 * each line a fresh LineParser. Tokenize splits the line into words; Parse then reads the `at`
 * time and the command's arguments from left to right through one shared cursor. Script::Parse
 * also compares lines with each other, for time order and for lines after an `until`. The first
 * problem throws ScriptError, so a caller gets either a whole script or none.
 */
#include "host/sim/Script.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <fstream>
#include <locale>
#include <sstream>
#include <utility>

#include "host/platform/LocalClock.h"
#include "host/platform/Log.h"

namespace kw {

namespace {

// Both limits are inclusive in CanvasCoordinate. Its error message spells out 1080x1920 as text,
// so a change here has to be made there too.
constexpr double kCanvasWidth = 1080.0;
constexpr double kCanvasHeight = 1920.0;

std::string MakeMessage(std::string_view fileName, int line, std::string_view what) {
    std::string message;
    if (!fileName.empty()) {
        message.append(fileName);
        message += ':';
    }
    if (line > 0) {
        message += std::to_string(line);
        message += ':';
    }
    if (!message.empty()) message += ' ';
    message.append(what);
    return message;
}

// Adds the quotes only and escapes nothing inside; control bytes are dealt with later, when
// ScriptError turns the whole message into one line.
std::string Quote(std::string_view text) {
    std::string quoted = "'";
    quoted.append(text);
    quoted += '\'';
    return quoted;
}

// '\n' is absent because Script::Parse has already split on it. '\r' counts as a blank, so a file
// with CRLF line ends parses like one with LF.
bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}
bool IsLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// ASCII only and independent of the locale: "a_1" passes, while "1a", "a-b" and the empty string
// do not.
bool IsIdentifier(std::string_view text) {
    if (text.empty() || IsDigit(text[0])) return false;
    for (char c : text) {
        if (!IsLetter(c) && !IsDigit(c) && c != '_') return false;
    }
    return true;
}

// Plain decimals only ("12", "12.5", ".5"): no exponents, inf or nan, which would only
// ever be typing mistakes in a script. The conversion is locale-independent.
bool ParseDecimal(std::string_view text, bool allowSign, double& out) {
    // `digits` is a view without the sign, used only for the check; the conversion below reads the
    // full text, sign included. `out` is written on success only, so a caller's default survives a
    // failed parse.
    std::string_view digits = text;
    if (allowSign && !digits.empty() && (digits[0] == '+' || digits[0] == '-')) {
        digits.remove_prefix(1);
    }
    bool seenDigit = false;
    bool seenPoint = false;
    // Settles the grammar before the stream sees the text: "1e5" stops at 'e', "1.2.3" at the
    // second point and "+-1" at the second sign.
    for (char c : digits) {
        if (IsDigit(c)) {
            seenDigit = true;
        } else if (c == '.' && !seenPoint) {
            seenPoint = true;
        } else {
            return false;
        }
    }
    // Catches texts that pass the loop without holding a number: "", "-" and ".".
    if (!seenDigit) return false;
    std::istringstream in{std::string(text)};
    // With the classic locale the decimal point is '.', whatever global locale the program has
    // set.
    in.imbue(std::locale::classic());
    double value = 0.0;
    in >> value;
    // The shape is already known to be good here, so this catches a number too large for a double,
    // such as one with 400 digits.
    if (in.fail()) return false;
    out = value;
    return true;
}

// Values are taken from `text`, while messages and the echoed words of print use `raw`. `quoted`
// lets the parser refuse a quoted word where a keyword, a number or an identifier is due.
struct Token {
    std::string text;  // quotes removed, escapes resolved
    std::string raw;   // as written
    bool quoted = false;
};

// The times are kept as typed next to the parsed numbers, so that a message can quote "1.50" just
// as it stands in the file.
struct ParsedLine {
    ScriptCommand command;
    std::string timeText;   // the `at` seconds as written, for messages
    std::string untilText;  // the `until` seconds as written, for messages
};

// Parses one non-blank line; throws ScriptError for anything wrong with it.
class LineParser {
public:
    // One parser serves one line. Tokenize comes first, and Parse may follow only if it returned
    // true.
    LineParser(std::string_view fileName, int line) : fileName_(fileName), line_(line) {}

    // False for a line holding only blanks and a comment.
    bool Tokenize(std::string_view text);
    ParsedLine Parse();

private:
    // Being noreturn, it lets callers go on using a value right after the check that would have
    // failed.
    [[noreturn]] void Fail(std::string_view what) const {
        throw ScriptError(fileName_, line_, what);
    }
    // Fails naming the command and showing its usage.
    [[noreturn]] void FailUsage(std::string_view what) const {
        Fail(command_ + ": " + std::string(what) + " (usage: " + usage_ + ")");
    }

    bool HasMore() const { return next_ < tokens_.size(); }
    // The reference points into tokens_. It stays valid for the rest of the parse because tokens_
    // no longer grows once Tokenize is done.
    const Token& Take(std::string_view what);
    void End();

    std::string Identifier(std::string_view what);
    std::string ObjectPath(const Token& token);
    void Target(ScriptCommand& command);
    float CanvasCoordinate(std::string_view what, double limit);
    double Seconds(const Token& token, std::string_view what);
    void CheckClockMove(double seconds, const Token& token) const;

    void ParseCommand(ScriptCommand& command);
    void ParseSet(ScriptCommand& command);
    void ParseKey(ScriptCommand& command);
    void ParseApp(ScriptCommand& command);
    void ParseClock(ScriptCommand& command);
    void ParseAds(ScriptCommand& command);
    void ParsePrint(ScriptCommand& command);

    std::string fileName_;
    int line_;
    std::vector<Token> tokens_;
    // Index of the first word not yet consumed. All the parsing methods advance this one cursor,
    // so the order of their calls is the order of the words in the script.
    size_t next_ = 0;
    std::string command_;
    std::string usage_;
};

// Splits on blanks with two exceptions, quoted strings and parenthesised groups. `call "/A B" Foo
// Bar (1, 2)` yields five words: call, /A B, Foo, Bar and (1, 2).
bool LineParser::Tokenize(std::string_view text) {
    size_t i = 0;
    const size_t n = text.size();
    for (;;) {
        while (i < n && IsSpace(text[i])) ++i;
        // A '#' at the start of a word begins a comment that runs to the end of the line. Inside
        // quotes it is an ordinary character, since that loop never looks for it.
        if (i == n || text[i] == '#') break;
        const size_t start = i;
        Token token;
        if (text[i] == '"') {
            // Set before the content is read, so an empty pair of quotes still makes a token, with
            // empty text. Callers that cannot use an empty value test for it themselves.
            token.quoted = true;
            ++i;
            bool closed = false;
            while (i < n) {
                const char c = text[i];
                if (c == '"') {
                    closed = true;
                    ++i;
                    break;
                }
                if (c == '\\') {
                    // The bound on i + 1 comes first, so a backslash at the very end of the line
                    // falls through to the error. There substr(i, 2) simply yields the one
                    // character left.
                    if (i + 1 < n && (text[i + 1] == '"' || text[i + 1] == '\\')) {
                        token.text += text[i + 1];
                        i += 2;
                        continue;
                    }
                    Fail("bad escape " + Quote(text.substr(i, 2)) +
                         " in a quoted string: only \\\" and \\\\ are escapes");
                }
                token.text += c;
                ++i;
            }
            if (!closed) Fail("unterminated quote " + Quote(text.substr(start)));
            // The closing quote has to end the word: `"a"b` is an error rather than two words or
            // one joined word. A '#' may follow directly and starts a comment.
            if (i < n && !IsSpace(text[i]) && text[i] != '#') {
                size_t end = i;
                while (end < n && !IsSpace(text[end])) ++end;
                Fail("text right after a closing quote in " +
                     Quote(text.substr(start, end - start)));
            }
        } else {
            // Parentheses group a vector written with blanks, "(1, 2, 3)", into one word.
            int depth = 0;
            while (i < n) {
                const char c = text[i];
                // Blanks end the word only outside parentheses, but '#' ends it at any depth. `(1,
                // 2 # x` therefore stops at the '#' and is reported as unclosed.
                if (c == '#' || (depth == 0 && IsSpace(c))) break;
                if (c == '"') {
                    size_t end = i;
                    while (end < n && !IsSpace(text[end])) ++end;
                    Fail("quote inside the word " + Quote(text.substr(start, end - start)) +
                         ": quote the whole argument");
                }
                if (c == '(') ++depth;
                // A ')' without a partner stays in the word as a plain character. Depth never
                // drops below zero, so a later '(' still groups correctly.
                if (c == ')' && depth > 0) --depth;
                ++i;
            }
            token.text = std::string(text.substr(start, i - start));
            if (depth > 0) {
                // An unclosed group swallows blanks up to the end of the line or a comment,
                // including the '\r' of a CRLF file; they are trimmed so that the message shows
                // only the visible text.
                std::string_view shown = token.text;
                while (!shown.empty() && IsSpace(shown.back())) shown.remove_suffix(1);
                Fail("unclosed '(' in " + Quote(shown));
            }
        }
        // i stands just past the word, and past the closing quote of a quoted one, so `raw`
        // includes the quotes and any escapes as typed.
        token.raw = std::string(text.substr(start, i - start));
        tokens_.push_back(std::move(token));
    }
    return !tokens_.empty();
}

// `what` is the word from the usage text, so that the message says which argument is missing. The
// cursor moves only when there is a token to return.
const Token& LineParser::Take(std::string_view what) {
    if (!HasMore()) FailUsage("missing " + std::string(what));
    return tokens_[next_++];
}

// Called last by each form of command: a surplus word is an error and is never silently dropped.
void LineParser::End() {
    if (HasMore()) FailUsage("unexpected " + Quote(tokens_[next_].raw));
}

std::string LineParser::Identifier(std::string_view what) {
    const Token& token = Take(what);
    // A quoted word is refused even if its text would be a valid name. Quotes thus mark a word as
    // a path or a value, which Target depends on.
    if (token.quoted || !IsIdentifier(token.text)) {
        std::string name(what);
        // Turns the usage word into prose, so that COMPONENT reads "bad component name". The cast
        // to unsigned char is needed because std::tolower is undefined for negative char values.
        for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        FailUsage("bad " + name + " name " + Quote(token.raw) +
                  ": use letters, digits and '_', not starting with a digit");
    }
    return token.text;
}

std::string LineParser::ObjectPath(const Token& token) {
    if (token.text.empty() || token.text[0] != '/') {
        FailUsage("object path " + Quote(token.raw) + " must start with '/'");
    }
    size_t begin = 1;
    for (;;) {
        const size_t end = token.text.find('/', begin);
        // Refuses an empty name anywhere in the path. In "//a" the next slash is found at begin
        // itself (1 == 1); in "/a/" begin reaches 3, the size of the text; a lone "/" fails the
        // same way on the first pass. "/Field/Spawn" moves begin from 1 to 7, finds no further
        // slash and is accepted.
        if (end == begin || begin == token.text.size()) {
            FailUsage("empty object name in path " + Quote(token.raw));
        }
        if (end == std::string::npos) break;
        begin = end + 1;
    }
    return token.text;
}

// The object path is optional, so the next word is examined before it is consumed. If it does not
// look like a path it is left in place for Identifier to read as the component.
void LineParser::Target(ScriptCommand& command) {
    if (HasMore()) {
        const Token& first = tokens_[next_];
        // Any quoted word counts as a path, because a component name may not be quoted. `"Player"`
        // is therefore reported as a path without a leading '/', not as a bad component.
        const bool looksLikePath = first.quoted || first.text.find('/') != std::string::npos;
        if (looksLikePath) {
            ++next_;
            command.objectPath = ObjectPath(first);
        }
    }
    command.component = Identifier("COMPONENT");
}

float LineParser::CanvasCoordinate(std::string_view what, double limit) {
    const Token& token = Take(what);
    double value = 0.0;
    // A sign is allowed here only so that -5 gets the message about the canvas and not the one
    // about a bad number.
    if (token.quoted || !ParseDecimal(token.text, true, value)) {
        FailUsage("bad number " + Quote(token.raw) + " for " + std::string(what));
    }
    // The edges belong to the canvas: an X of 0 or 1080 passes, 1080.5 does not.
    if (value < 0.0 || value > limit) {
        std::ostringstream range;
        range << what << ' ' << token.raw << " is off the 1080x1920 canvas (0.." << limit << ")";
        FailUsage(range.str());
    }
    return static_cast<float>(value);
}

double LineParser::Seconds(const Token& token, std::string_view what) {
    double value = 0.0;
    // Singles out a well-formed negative number to give it a clearer message; "-x" falls through
    // to the general one below. The test looks at the sign, so "-0" is refused as well.
    if (!token.quoted && !token.text.empty() && token.text[0] == '-' &&
        ParseDecimal(token.text, true, value)) {
        Fail(std::string(what) + " must not be negative: " + Quote(token.raw));
    }
    // No sign is accepted here, not even '+': "+5" is an error. Fail is used instead of FailUsage
    // because the `at` time is read before command_ and usage_ are set.
    if (token.quoted || !ParseDecimal(token.text, false, value)) {
        Fail("bad " + std::string(what) + " " + Quote(token.raw) +
             ": write plain seconds like 12 or 12.5");
    }
    return value;
}

// Refuses only moves that cannot work from any date. Whether a smaller one fits depends on the
// clock at run time, and ScriptRunner asks LocalClock about that.
void LineParser::CheckClockMove(double seconds, const Token& token) const {
    // Wherever the clock stands, a move longer than the whole calendar leaves it.
    if (std::fabs(seconds) > DiffSeconds(DateTime::Max(), DateTime::Min())) {
        FailUsage(Quote(token.raw) + " moves the local clock past the years 1 to 9999");
    }
}

ParsedLine LineParser::Parse() {
    ParsedLine parsed;
    ScriptCommand& command = parsed.command;
    command.line = line_;

    // Read without a HasMore check: Tokenize returned true, so there is at least one token.
    const Token& at = tokens_[next_++];
    if (at.quoted || at.text != "at") {
        Fail("a line must start with 'at SECONDS', found " + Quote(at.raw));
    }
    if (!HasMore()) Fail("missing SECONDS after 'at'");
    const Token& time = tokens_[next_++];
    command.time = Seconds(time, "seconds");
    parsed.timeText = time.raw;
    if (!HasMore()) Fail("missing command after " + Quote("at " + time.raw));

    const Token& name = tokens_[next_++];
    // Takes the raw text, so a quoted "tap" keeps its quotes, matches no command and is reported
    // as unknown.
    command_ = name.raw;
    ParseCommand(command);
    if (command.kind == ScriptCommand::Kind::Until) {
        // ParseCommand has already refused surplus words, so the last token is certain to be the
        // seconds of `until`.
        parsed.untilText = tokens_.back().raw;
        // Equal times are fine: `at 5 until 5` stops at its own moment.
        if (command.untilTime < command.time) {
            Fail("until " + Quote(parsed.untilText) + " is earlier than the line's own time " +
                 Quote(parsed.timeText));
        }
    }
    return parsed;
}

// Each branch stores its usage, sets the kind, takes its arguments in written order and calls End.
// Names are checked for spelling only, because no scene is known here.
void LineParser::ParseCommand(ScriptCommand& command) {
    using Kind = ScriptCommand::Kind;
    if (command_ == "call") {
        usage_ = "call [OBJECT-PATH] COMPONENT METHOD [ARG]";
        command.kind = Kind::Call;
        Target(command);
        command.member = Identifier("METHOD");
        // ARG may be left out here since only the running game knows whether the method takes one;
        // ScriptRunner::Call compares hasArg with the method's signature.
        if (HasMore()) {
            const Token& arg = Take("ARG");
            command.hasArg = true;
            command.arg = arg.text;
            command.argQuoted = arg.quoted;
        }
        End();
    } else if (command_ == "set") {
        ParseSet(command);
    } else if (command_ == "tap" || command_ == "press" || command_ == "drag" ||
               command_ == "release") {
        usage_ = command_ + " X Y";
        // The enclosing condition admits just four words, so the last alternative can only be
        // "release". Another pointer command would have to be added in both places.
        command.kind = command_ == "tap"     ? Kind::Tap
                       : command_ == "press" ? Kind::Press
                       : command_ == "drag"  ? Kind::Drag
                                             : Kind::Release;
        command.x = CanvasCoordinate("X", kCanvasWidth);
        command.y = CanvasCoordinate("Y", kCanvasHeight);
        End();
    } else if (command_ == "tap-object") {
        usage_ = "tap-object OBJECT-PATH";
        command.kind = Kind::TapObject;
        command.objectPath = ObjectPath(Take("OBJECT-PATH"));
        End();
    } else if (command_ == "key") {
        ParseKey(command);
    } else if (command_ == "app") {
        ParseApp(command);
    } else if (command_ == "clock") {
        ParseClock(command);
    } else if (command_ == "relaunch") {
        usage_ = "relaunch; relaunch +SECONDS; relaunch -SECONDS";
        command.kind = Kind::Relaunch;
        // Without an argument clockDelta keeps its default of 0, which means no time away.
        if (HasMore()) {
            // The time the player stays away; -SECONDS: the device's clock was set back.
            const Token& token = Take("+SECONDS or -SECONDS");
            // The sign is mandatory, so `relaunch 60` is refused. The test for empty text has to
            // come before text[0] is read.
            if (token.quoted || token.text.empty() ||
                (token.text[0] != '+' && token.text[0] != '-') ||
                !ParseDecimal(token.text, true, command.clockDelta)) {
                FailUsage("bad time away " + Quote(token.raw) + ", expected +SECONDS or -SECONDS");
            }
            CheckClockMove(command.clockDelta, token);
        }
        End();
    } else if (command_ == "ads") {
        ParseAds(command);
    } else if (command_ == "print") {
        ParsePrint(command);
    } else if (command_ == "screenshot") {
        usage_ = "screenshot PATH";
        command.kind = Kind::Screenshot;
        const Token& path = Take("PATH");
        if (path.text.empty()) FailUsage("empty PATH");
        command.path = path.text;
        End();
    } else if (command_ == "until") {
        usage_ = "until SECONDS";
        command.kind = Kind::Until;
        command.untilTime = Seconds(Take("SECONDS"), "until seconds");
        End();
    } else {
        // Uses Fail because no branch has set usage_, so there is no usage to show.
        Fail("unknown command " + Quote(command_));
    }
}

void LineParser::ParseSet(ScriptCommand& command) {
    // Shows both forms until the next word picks one; from then on a message shows only the form
    // the script is using.
    usage_ = "set field [OBJECT-PATH] COMPONENT FIELD VALUE; set static CLASS FIELD VALUE";
    const Token& which = Take("'field' or 'static'");
    if (!which.quoted && which.text == "field") {
        usage_ = "set field [OBJECT-PATH] COMPONENT FIELD VALUE";
        command.kind = ScriptCommand::Kind::SetField;
        Target(command);
    } else if (!which.quoted && which.text == "static") {
        usage_ = "set static CLASS FIELD VALUE";
        command.kind = ScriptCommand::Kind::SetStatic;
        command.className = Identifier("CLASS");
    } else {
        FailUsage("expected 'field' or 'static', found " + Quote(which.raw));
    }
    command.member = Identifier("FIELD");
    // The value stays text, quoted or not. Its type is that of the field or static, which is found
    // only when the command runs.
    const Token& value = Take("VALUE");
    command.hasArg = true;
    command.arg = value.text;
    command.argQuoted = value.quoted;
    End();
}

void LineParser::ParseKey(ScriptCommand& command) {
    usage_ = "key NAME";
    command.kind = ScriptCommand::Kind::Key;
    const Token& token = Take("NAME");
    const std::string& name = token.text;
    static const char* const kNamedKeys[] = {"Escape", "Space", "Return", "Back"};
    // Names are matched exactly: a single capital letter or digit, or one of the listed words. A
    // quoted name is refused in either case.
    bool known = !token.quoted && name.size() == 1 &&
                 ((name[0] >= 'A' && name[0] <= 'Z') || IsDigit(name[0]));
    for (const char* named : kNamedKeys) known = known || (!token.quoted && name == named);
    if (!known) {
        std::string hint;
        auto sameIgnoringCase = [&](std::string_view a, std::string_view b) {
            if (a.size() != b.size()) return false;
            for (size_t i = 0; i < a.size(); ++i) {
                if (std::tolower(static_cast<unsigned char>(a[i])) !=
                    std::tolower(static_cast<unsigned char>(b[i])))
                    return false;
            }
            return true;
        };
        // The two hints cannot clash, as the listed names are all longer than one letter: "n"
        // suggests 'N' and "ESCAPE" suggests 'Escape'. With no hint the message lists the valid
        // names instead.
        if (name.size() == 1 && IsLetter(name[0])) {
            hint = std::string(
                1, static_cast<char>(std::toupper(static_cast<unsigned char>(name[0]))));
        }
        for (const char* named : kNamedKeys) {
            if (sameIgnoringCase(name, named)) hint = named;
        }
        FailUsage("unknown key name " + Quote(token.raw) +
                  (hint.empty()
                       ? std::string(": use A-Z, 0-9, Escape, Space, Return or Back")
                       : ": key names are case-sensitive, did you mean " + Quote(hint) + "?"));
    }
    command.keyName = name;
    End();
}

void LineParser::ParseApp(ScriptCommand& command) {
    usage_ = "app pause|resume|focus|blur|quit";
    command.kind = ScriptCommand::Kind::App;
    using Event = ScriptCommand::AppEvent;
    static const std::pair<const char*, Event> kEvents[] = {{"pause", Event::Pause},
                                                            {"resume", Event::Resume},
                                                            {"focus", Event::Focus},
                                                            {"blur", Event::Blur},
                                                            {"quit", Event::Quit}};
    const Token& token = Take("event");
    // A match overwrites the default None, so None after the loop means that no word matched. A
    // new event needs only a row in the table and a word in the usage.
    for (const auto& [name, event] : kEvents) {
        if (!token.quoted && token.text == name) command.app = event;
    }
    if (command.app == Event::None) FailUsage("unknown app event " + Quote(token.raw));
    End();
}

void LineParser::ParseClock(ScriptCommand& command) {
    usage_ = "clock +SECONDS; clock -SECONDS";
    command.kind = ScriptCommand::Kind::Clock;
    const Token& token = Take("+SECONDS or -SECONDS");
    // The number is checked before its sign, so that `clock 60` can get the more helpful message
    // offering '+60' or '-60'. A successful parse also guarantees that text[0] exists below.
    if (token.quoted || !ParseDecimal(token.text, true, command.clockDelta)) {
        FailUsage("bad change " + Quote(token.raw));
    }
    if (token.text[0] != '+' && token.text[0] != '-') {
        FailUsage("the change needs a sign, '+" + token.text + "' or '-" + token.text +
                  "', found " + Quote(token.raw));
    }
    CheckClockMove(command.clockDelta, token);
    End();
}

void LineParser::ParseAds(ScriptCommand& command) {
    usage_ =
        "ads fill on|off; ads init ok|fail; ads reward; ads close; ads fail load|show; "
        "ads eu on|off; ads location CODE; ads consent LEVEL; "
        "ads show rewarded|interstitial|banner|consent";
    command.kind = ScriptCommand::Kind::Ads;
    using Action = ScriptCommand::AdsAction;
    const Token& which = Take("what");
    struct Choice {
        const char* word;
        Action action;
    };
    // Takes the next word and stores the action paired with it. The list of words is built in two
    // forms: "on or off" for a missing word, "'on' or 'off'" for a wrong one.
    auto choose = [&](std::initializer_list<Choice> choices) {
        std::string words, quoted;
        for (const Choice& c : choices) {
            words += (words.empty() ? "" : " or ") + std::string(c.word);
            quoted += (quoted.empty() ? "'" : " or '") + std::string(c.word) + "'";
        }
        const Token& token = Take(words);
        for (const Choice& c : choices) {
            if (!token.quoted && token.text == c.word) {
                command.ads = c.action;
                return;
            }
        }
        FailUsage("expected " + quoted + " after " + Quote(which.raw) + ", found " +
                  Quote(token.raw));
    };
    // Accepts a whole number with an optional sign, and also "3.0". For 2.5 the cast yields 2,
    // which differs from the value, so it is refused.
    auto number = [&](Action action, const char* what) {
        command.ads = action;
        const Token& token = Take(what);
        double value = 0;
        if (token.quoted || !ParseDecimal(token.text, true, value) ||
            value != static_cast<int>(value)) {
            FailUsage(std::string("expected a whole number ") + what + ", found " +
                      Quote(token.raw));
        }
        command.adsValue = static_cast<int>(value);
    };
    // Handled before the words are compared, so the branches below need to look only at the text.
    if (which.quoted) {
        FailUsage("unknown ads command " + Quote(which.raw));
    } else if (which.text == "fill") {
        choose({{"on", Action::FillOn}, {"off", Action::FillOff}});
    } else if (which.text == "init") {
        choose({{"ok", Action::InitOk}, {"fail", Action::InitFail}});
    } else if (which.text == "reward") {
        command.ads = Action::Reward;
    } else if (which.text == "close") {
        command.ads = Action::Close;
    } else if (which.text == "fail") {
        choose({{"load", Action::FailLoad}, {"show", Action::FailShow}});
    } else if (which.text == "eu") {
        choose({{"on", Action::EuOn}, {"off", Action::EuOff}});
    } else if (which.text == "location") {
        number(Action::Location, "CODE");
    } else if (which.text == "consent") {
        number(Action::Consent, "LEVEL");
    } else if (which.text == "show") {
        choose({{"rewarded", Action::ShowRewarded},
                {"interstitial", Action::ShowInterstitial},
                {"banner", Action::ShowBanner},
                {"consent", Action::ShowConsent}});
    } else {
        FailUsage("unknown ads command " + Quote(which.raw));
    }
    End();
}

void LineParser::ParsePrint(ScriptCommand& command) {
    usage_ =
        "print store KEY; print field [OBJECT-PATH] COMPONENT FIELD; "
        "print static CLASS FIELD; print count COMPONENT; print ads";
    command.kind = ScriptCommand::Kind::Print;
    using Print = ScriptCommand::PrintKind;
    // Remembers where the words after `print` begin, because the cursor will have moved past them
    // by the time they are joined.
    const size_t wordsBegin = next_;
    const Token& which = Take("what to print");
    if (which.quoted) {
        FailUsage("unknown print kind " + Quote(which.raw));
    } else if (which.text == "store") {
        usage_ = "print store KEY";
        command.print = Print::Store;
        const Token& key = Take("KEY");
        if (key.text.empty()) FailUsage("empty KEY");
        command.storeKey = key.text;
    } else if (which.text == "field") {
        usage_ = "print field [OBJECT-PATH] COMPONENT FIELD";
        command.print = Print::Field;
        Target(command);
        command.member = Identifier("FIELD");
    } else if (which.text == "static") {
        usage_ = "print static CLASS FIELD";
        command.print = Print::Static;
        command.className = Identifier("CLASS");
        command.member = Identifier("FIELD");
    } else if (which.text == "count") {
        usage_ = "print count COMPONENT";
        command.print = Print::Count;
        command.component = Identifier("COMPONENT");
    } else if (which.text == "ads") {
        usage_ = "print ads";
        command.print = Print::Ads;
    } else {
        FailUsage("unknown print kind " + Quote(which.raw));
    }
    End();
    // Runs after End, so the words are known to form a complete command. The raw forms are joined
    // with one blank each: `print field  "/A B"   Foo hp` gives `field "/A B" Foo hp`, where
    // blanks inside quotes survive.
    for (size_t i = wordsBegin; i < tokens_.size(); ++i) {
        if (i > wordsBegin) command.words += ' ';
        command.words += tokens_[i].raw;
    }
}

}  // namespace

// what() is read as a C string, which a NUL byte from a binary file would cut short: the
// message is kept in the form the log shows it.
ScriptError::ScriptError(std::string_view fileName, int line, std::string_view what)
    : std::runtime_error(log::OneLine(MakeMessage(fileName, line, what))), line_(line) {}

Script Script::Parse(std::string_view text, std::string_view fileName) {
    Script script;
    script.fileName_ = std::string(fileName);
    // The mark would otherwise stick to the first word of the script and hide its `at`. On a text
    // shorter than three bytes substr just returns what there is.
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);  // a UTF-8 byte-order mark

    std::string previousTime;
    int previousLine = 0;
    // The earliest `until` so far: a later line could never run.
    std::optional<double> stop;
    int stopLine = 0;
    std::string stopText;
    int lineNumber = 0;
    size_t begin = 0;
    // The bound is inclusive so that an empty text, or the end after a final newline, is handled
    // as one more blank line. For "a\nb" begin goes 0, 2, 4, and 4 is past the size of 3, which
    // ends the loop.
    while (begin <= text.size()) {
        size_t end = text.find('\n', begin);
        if (end == std::string_view::npos) end = text.size();
        // Counts blank and comment lines too, so the numbers agree with those in a text editor.
        ++lineNumber;
        LineParser parser(fileName, lineNumber);
        if (parser.Tokenize(text.substr(begin, end - begin))) {
            ParsedLine parsed = parser.Parse();
            const ScriptCommand& command = parsed.command;
            // Equal times are allowed, and such lines keep their file order. ScriptRunner::RunDue
            // depends on this order, because it stops at the first line that is not yet due.
            if (!script.commands_.empty() && command.time < script.commands_.back().time) {
                throw ScriptError(fileName, lineNumber,
                                  "time " + Quote(parsed.timeText) + " is earlier than " +
                                      Quote(previousTime) + " on line " +
                                      std::to_string(previousLine) +
                                      ": lines must come in time order");
            }
            // Strictly later: a line timed exactly at the stop still runs. This comes before the
            // stop is updated, so an `until` placed after an earlier stop is refused too.
            if (stop && command.time > *stop) {
                throw ScriptError(fileName, lineNumber,
                                  "time " + Quote(parsed.timeText) + " is after the stop at " +
                                      Quote(stopText) + " (line " + std::to_string(stopLine) +
                                      "), so this line would never run");
            }
            // Keeps the smallest stop: with `at 1 until 10` followed by `at 2 until 5`, a line at
            // 7 is refused and the message names the second one.
            if (command.kind == ScriptCommand::Kind::Until &&
                (!stop || command.untilTime < *stop)) {
                stop = command.untilTime;
                stopLine = lineNumber;
                stopText = parsed.untilText;
            }
            previousTime = parsed.timeText;
            previousLine = lineNumber;
            script.commands_.push_back(parsed.command);
        }
        begin = end + 1;
    }
    return script;
}

Script Script::Load(const std::filesystem::path& path) {
    // The overload with an error code returns false for a missing path where the other would
    // throw; the open below then reports the problem as a ScriptError.
    std::error_code ignored;
    // Tested separately because on some systems a directory can be opened as a stream and fails
    // only when it is read.
    if (std::filesystem::is_directory(path, ignored)) {
        throw ScriptError(path.string(), 0, "cannot open the script file: it is a directory");
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw ScriptError(path.string(), 0,
                          std::string("cannot open the script file: ") + std::strerror(errno));
    }
    // Read at most one byte past the limit: a device such as /dev/zero never ends.
    std::string contents;
    char chunk[65536];
    // The final read usually comes up short and puts the stream into a failed state, yet its bytes
    // count. The loop therefore tests gcount and not the stream; the next read yields 0 and ends
    // it.
    while (contents.size() <= kMaxScriptBytes && in.read(chunk, sizeof chunk).gcount() > 0) {
        contents.append(chunk, static_cast<size_t>(in.gcount()));
    }
    // Only bad() signals a real read error. Reaching the end of the file sets the eof and fail
    // bits, which is the normal way out of the loop.
    if (in.bad()) throw ScriptError(path.string(), 0, "cannot read the script file");
    if (contents.size() > kMaxScriptBytes) {
        throw ScriptError(path.string(), 0,
                          "the script file is larger than " +
                              std::to_string(kMaxScriptBytes / (1024 * 1024)) + " MiB");
    }
    return Parse(contents, path.string());
}

// Looks at all the commands, since a later `until` may name an earlier time: stops of 10 and then
// 5 give 5. Without any `until` the result is empty.
std::optional<double> Script::StopTime() const {
    std::optional<double> stop;
    for (const ScriptCommand& command : commands_) {
        if (command.kind == ScriptCommand::Kind::Until && (!stop || command.untilTime < *stop)) {
            stop = command.untilTime;
        }
    }
    return stop;
}

}  // namespace kw
