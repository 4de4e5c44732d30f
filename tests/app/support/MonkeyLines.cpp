/*
 * Decides whether a line of text could have come from the program's own rules. The constructor
 * turns the template, the command names and the movement and setting tables into sets and lists of
 * heads and endings. After that the object does not change, so one LineShapes can be asked about
 * any number of lines. accepts tries the exact template lines first, then each shape in turn, and
 * one match is enough. The free helpers judge the pieces the shapes share: values, keys and the
 * words of a sequence.
 */
#include "MonkeyLines.h"

#include "check/GameSettings.h"
#include "document/Document.h"
#include "rules/KeyBinding.h"

#include <algorithm>

namespace velkard::test {
namespace {

constexpr std::string_view kBind = "BIND ";

bool holdsAny(std::string_view text, std::string_view characters)
{
    return text.find_first_of(characters) != std::string_view::npos;
}

// Whether text holds a byte the console reads as a blank.
bool holdsBlank(std::string_view text)
{
    // Bytes from 0x80 up count as blanks too. The cast gives the same comparison whether char is
    // signed or not.
    return std::any_of(text.begin(), text.end(),
        [](char c) { return static_cast<unsigned char>(c) <= ' ' || static_cast<unsigned char>(c) >= 0x80; });
}

// What follows "name ", "hostname " or a variable head: in double quotes
// with none inside, or one word the game reads whole (or nothing).
bool isValue(std::string_view rest)
{
    // The size check keeps a lone quote from serving as both the opening and the closing one.
    if (rest.size() >= 2 && rest.front() == '"' && rest.back() == '"'
        && rest.substr(1, rest.size() - 2).find('"') == std::string_view::npos)
        return true;
    // An empty rest passes, so "name " alone is a valid line. A leading quote reaching this point
    // has no proper partner and is refused.
    return !holdsBlank(rest) && !holdsAny(rest, ";{}()':") && rest.find("//") == std::string_view::npos
        && !rest.starts_with('"');
}

// A key text as a line holds it: one word to the console, with no quote
// or semicolon in it.
bool isKey(std::string_view key)
{
    return !key.empty() && key.find("//") == std::string_view::npos && !holdsAny(key, "\";")
        && !holdsBlank(key);
}

// One word of a sequence without its semicolon: "+forward", " quit".
bool isSequenceWord(std::string_view word)
{
    // Signed movements need their sign and the others a leading blank, so "forward" and "quit" on
    // their own are both refused.
    for (const rules::Movement& movement : rules::kMovements) {
        if (movement.isSigned) {
            if (!word.empty() && (word.front() == '+' || word.front() == '-')
                && word.substr(1) == movement.word)
                return true;
        } else if (word.size() > 1 && word.front() == ' ' && word.substr(1) == movement.word) {
            return true;
        }
    }
    return false;
}

} // namespace

LineShapes::LineShapes(std::vector<std::string> templateLines, std::vector<std::string> commands)
{
    valueHeads_ = { "name ", "hostname " };
    // The added blank ends the head: "head1 " does not match the line "head10 5". A template
    // shorter than kVariableCount just gives fewer heads.
    for (std::size_t i = 0; i < templateLines.size() && i < std::size_t(kVariableCount); ++i)
        valueHeads_.push_back(templateLines[i] + ' ');
    templateLines_.insert(templateLines.begin(), templateLines.end());
    for (std::string& command : commands)
        commandHeads_.push_back(std::move(command) + ' ');
    const check::FileSettings none = check::readSettings("", game::Engine::current);
    // Each setting is built at three values to gather the lines it can give; the set keeps
    // repeated heads once. An action is stored whole, a variable by name only, so that
    // isSettingLine can accept other numbers after it.
    for (std::size_t s = 0; s < check::kGameSettingCount; ++s)
        for (const double value : { 0.0, 1.0, 2.0 })
            for (const check::SettingLine& line :
                check::settingLines(none, static_cast<check::GameSetting>(s), game::Engine::current, value))
                settingHeads_.insert(line.action ? line.line : std::string(line.name));
    for (const rules::Movement& movement : rules::kMovements) {
        const std::string word(movement.word);
        if (movement.isSigned) {
            singleEndings_.push_back(" +" + word);
            singleEndings_.push_back(" -" + word);
        } else {
            // A word with a blank inside must be quoted to stay one argument, while "quit" becomes
            // " quit".
            singleEndings_.push_back(word.find(' ') == std::string::npos ? ' ' + word : " \"" + word + '"');
        }
    }
}

bool LineShapes::accepts(std::string_view line) const
{
    if (templateLines_.contains(line) || isColorLine(line) || isBindingLine(line) || isSequenceLine(line)
        || isAliasSequenceLine(line) || isSettingLine(line))
        return true;
    for (const std::string& head : valueHeads_)
        if (line.starts_with(head) && isValue(line.substr(head.size())))
            return true;
    // Anything may follow a command and its blank. The second test drops that blank from the head,
    // so the command alone passes too.
    for (const std::string& head : commandHeads_)
        if (line.starts_with(head) || line == std::string_view(head).substr(0, head.size() - 1))
            return true;
    return false;
}

bool LineShapes::isColorLine(std::string_view line) const
{
    // Comparing with the 169 built lines also fixes the spelling: "color 3 4" passes, "color 03 4"
    // and "color 13 0" do not.
    for (int shirt = 0; shirt <= 12; ++shirt)
        for (int pants = 0; pants <= 12; ++pants)
            if (line == "color " + std::to_string(shirt) + ' ' + std::to_string(pants))
                return true;
    return false;
}

bool LineShapes::isBindingLine(std::string_view line) const
{
    for (const std::string& ending : singleEndings_) {
        if (!line.ends_with(ending))
            continue;
        // For "BIND w +forward" the ending " +forward" is cut off, which leaves "BIND w" and the
        // key "w".
        const std::string_view head = line.substr(0, line.size() - ending.size());
        if (head.starts_with(kBind) && isKey(head.substr(kBind.size())))
            return true;
    }
    return false;
}

// alias +vk_K "COMMANDS"; alias -vk_K "RELEASES"; BIND KEY +vk_K: every
// command one of a sequence's words, every release a "-" action.
bool LineShapes::isAliasSequenceLine(std::string_view line) const
{
    constexpr std::string_view kAlias = "alias +";
    if (!line.starts_with(kAlias))
        return false;
    line.remove_prefix(kAlias.size());
    const std::string name(line.substr(0, line.find(' ')));
    if (name.empty() || !name.starts_with("vk_") || name.size() > 30)
        return false;
    // The quoted text after "alias SIGNNAME ", as a list of commands.
    const auto quoted = [&line](std::string_view head, std::vector<std::string_view>& commands) {
        if (!line.starts_with(head) || line.size() < head.size() + 1 || line[head.size()] != '"')
            return false;
        line.remove_prefix(head.size() + 1);
        const std::size_t close = line.find('"');
        if (close == std::string_view::npos || close == 0)
            return false;
        std::string_view text = line.substr(0, close);
        line.remove_prefix(close + 1);
        // A semicolon at the end leaves an empty last command: "+forward;" gives "+forward" and
        // "", and the word checks below refuse the second.
        while (true) {
            const std::size_t end = text.find(';');
            commands.push_back(text.substr(0, end));
            if (end == std::string_view::npos)
                return true;
            text.remove_prefix(end + 1);
        }
    };
    std::vector<std::string_view> press, release;
    if (!quoted(name + ' ', press) || !quoted("; alias -" + name + ' ', release))
        return false;
    constexpr std::string_view kBindPart = "; BIND ";
    if (!line.starts_with(kBindPart) || !line.ends_with(" +" + name))
        return false;
    if (!isKey(line.substr(kBindPart.size(), line.size() - kBindPart.size() - name.size() - 2)))
        return false;
    // Unsigned words stand here without the blank isSequenceWord expects, so "quit" is tried again
    // as " quit".
    for (std::string_view command : press)
        if (!isSequenceWord(command) && !isSequenceWord(' ' + std::string(command)))
            return false;
    // isSequenceWord takes "+" words as well, so the sign is checked separately.
    for (std::string_view command : release)
        if (!command.starts_with('-') || !isSequenceWord(command))
            return false;
    return true;
}

// "+mlook", "-mlook", or a setting's variable and a plain decimal number.
bool LineShapes::isSettingLine(std::string_view line) const
{
    if (settingHeads_.contains(line))
        return true;
    const std::size_t blank = line.find(' ');
    if (blank == std::string_view::npos || !settingHeads_.contains(line.substr(0, blank)))
        return false;
    std::string_view number = line.substr(blank + 1);
    if (number.starts_with('-'))
        number.remove_prefix(1);
    // "-0.5" passes; "1.2.3", "1e5" and a lone "-" do not.
    return !number.empty() && std::count(number.begin(), number.end(), '.') <= 1
        && std::all_of(
            number.begin(), number.end(), [](char c) { return c == '.' || (c >= '0' && c <= '9'); });
}

bool LineShapes::isSequenceLine(std::string_view line) const
{
    const std::size_t open = line.find('"');
    // The size check refuses a line whose only quote is its last character.
    if (open == std::string_view::npos || line.size() < open + 2 || line.back() != '"')
        return false;
    const std::string_view head = line.substr(0, open);
    // The head must be longer than kBind before the key's length is computed, or the subtraction
    // would wrap round.
    if (!head.starts_with(kBind) || head.size() <= kBind.size() || !head.ends_with(' ')
        || !isKey(head.substr(kBind.size(), head.size() - kBind.size() - 1)))
        return false;

    std::string_view body = line.substr(open + 1, line.size() - open - 2);
    // The loop below relies on the closing semicolon. Without one, find gives npos, npos + 1 is 0,
    // and a valid last word would never be removed.
    if (body.find('"') != std::string_view::npos || (!body.empty() && body.back() != ';'))
        return false;
    while (!body.empty()) {
        const std::size_t end = body.find(';');
        if (!isSequenceWord(body.substr(0, end)))
            return false;
        // The blank after a semicolon stays with the next word: "+forward; quit;" is read as
        // "+forward" and " quit".
        body.remove_prefix(end + 1);
    }
    return true;
}

} // namespace velkard::test
