/*
 * Decides whether a single line of text has one of the permitted shapes: a template line, a
 * colour, a binding, a value or a command. The constructor turns the template lines, the commands
 * and rules::kMovements into lists of heads and endings, which accepts and its helpers only read.
 * A binding carries either one movement without quotes (isBindingLine) or a quoted list of
 * movements (isSequenceLine), so a line with a quote in it can pass only the second of these two.
 */
#include "MonkeyLines.h"

#include "document/Document.h"
#include "rules/KeyBinding.h"

namespace velkard::test {
namespace {

constexpr std::string_view kBind = "BIND ";
constexpr std::string_view kMouseHeads[] = { "mouse1", "mouse2" };

bool holdsAny(std::string_view text, std::string_view characters)
{
    return text.find_first_of(characters) != std::string_view::npos;
}

// What follows "name ", "hostname " or a variable head: the value as typed
// when it holds no ";" and no "//", else in double quotes with none inside.
bool isValue(std::string_view rest)
{
    // A quoted value may hold ";" and "//", as in "a;b". The size test keeps a lone quote from
    // counting as both the opening and the closing one.
    if (rest.size() >= 2 && rest.front() == '"' && rest.back() == '"'
        && rest.substr(1, rest.size() - 2).find('"') == std::string_view::npos)
        return true;
    return rest.find(';') == std::string_view::npos && rest.find("//") == std::string_view::npos;
}

// A key text as a line holds it: anything but a quote or a semicolon.
bool isKey(std::string_view key)
{
    return !holdsAny(key, "\";");
}

// One word of a sequence without its semicolon: "+forward", " quit".
bool isSequenceWord(std::string_view word)
{
    for (const rules::Movement& movement : rules::kMovements) {
        // The table's sequence text ends with one separator character, dropped here because the
        // caller has already split the body at the semicolons.
        std::string_view plain = movement.sequence.substr(0, movement.sequence.size() - 1);
        if (movement.isSigned) {
            if (!word.empty() && (word.front() == '+' || word.front() == '-') && word.substr(1) == plain)
                return true;
        } else if (word == plain) {
            return true;
        }
    }
    return false;
}

} // namespace

LineShapes::LineShapes(std::vector<std::string> templateLines, std::vector<std::string> commands)
{
    valueHeads_ = { "name ", "hostname " };
    // Only the first kVariableCount template lines become value heads; a shorter template simply
    // gives fewer.
    for (std::size_t i = 0; i < templateLines.size() && i < std::size_t(kVariableCount); ++i)
        valueHeads_.push_back(templateLines[i] + ' ');
    templateLines_.insert(templateLines.begin(), templateLines.end());
    for (std::string& command : commands)
        commandHeads_.push_back(std::move(command) + ' ');
    for (const rules::Movement& movement : rules::kMovements) {
        if (movement.isSigned) {
            singleEndings_.push_back(" +" + std::string(movement.single));
            singleEndings_.push_back(" -" + std::string(movement.single));
        } else {
            // An unsigned movement is taken as it stands: any space before it has to be part of
            // the table's text.
            singleEndings_.emplace_back(movement.single);
        }
    }
}

bool LineShapes::accepts(std::string_view line) const
{
    if (templateLines_.contains(line) || isColorLine(line) || isBindingLine(line) || isSequenceLine(line))
        return true;
    for (const std::string& head : valueHeads_)
        if (line.starts_with(head) && isValue(line.substr(head.size())))
            return true;
    // After a command's head any text passes, even quotes and semicolons, but the space after the
    // command is required.
    for (const std::string& head : commandHeads_)
        if (line.starts_with(head))
            return true;
    return false;
}

bool LineShapes::isColorLine(std::string_view line) const
{
    // Comparing whole lines rules out leading zeros, extra spaces and numbers above 12: "color 12
    // 0" passes, "color 012 0" does not.
    for (int shirt = 0; shirt <= 12; ++shirt)
        for (int pants = 0; pants <= 12; ++pants)
            if (line == "color " + std::to_string(shirt) + ' ' + std::to_string(pants))
                return true;
    return false;
}

bool LineShapes::isBindingLine(std::string_view line) const
{
    if (line.find('"') != std::string_view::npos)
        return false;
    for (const std::string& ending : singleEndings_) {
        if (!line.ends_with(ending))
            continue;
        const std::string_view head = line.substr(0, line.size() - ending.size());
        for (std::string_view mouse : kMouseHeads)
            if (head == mouse)
                return true;
        if (head.starts_with(kBind) && isKey(head.substr(kBind.size())))
            return true;
    }
    // A long typed key: the line was cut after its 255th character, word
    // and all.
    return line.size() == kMaxLineLength && line.starts_with(kBind) && isKey(line.substr(kBind.size()));
}

bool LineShapes::isSequenceLine(std::string_view line) const
{
    const std::size_t open = line.find('"');
    // The size test makes the last quote a different one from the first.
    if (open == std::string_view::npos || line.size() < open + 2 || line.back() != '"')
        return false;
    const std::string_view head = line.substr(0, open);
    bool headOk = head == "mouse1 " || head == "mouse2 ";
    // For "BIND x " the key starts at 5 and has 7 - 5 - 1 = 1 character. Without the size test,
    // "BIND " alone would make that count wrap below zero.
    if (!headOk && head.starts_with(kBind) && head.size() > kBind.size() && head.ends_with(' '))
        headOk = isKey(head.substr(kBind.size(), head.size() - kBind.size() - 1));
    if (!headOk)
        return false;

    std::string_view body = line.substr(open + 1, line.size() - open - 2);
    if (body.find('"') != std::string_view::npos || (!body.empty() && body.back() != ';'))
        return false;
    while (!body.empty()) {
        const std::size_t end = body.find(';');
        if (!isSequenceWord(body.substr(0, end)))
            return false;
        // The body is known to end with a semicolon, so find succeeds each round and this step
        // makes progress until nothing is left.
        body.remove_prefix(end + 1);
    }
    return true;
}

} // namespace velkard::test
