// What a configuration file leaves set once the game has run it: the
// nickname, the host name, the colours, each variable's value and each
// key's bound text, each with the line it comes from.
//
//   text --(command buffer, tokenizer: Console.h)--> commands
//   commands --(name, color, variables, bind, unbind, unbindall, alias, +/- actions)--> settings
//
// Read by the console rules the check reads by: the last setting wins, the
// commands after a ";" count, an alias the file runs runs its text there,
// and a defined alias's text and a key's bound text are kept, not run.
// Values are in the file's Windows-1252.
#pragma once

#include "game/GameNames.h"
#include "game/NameSet.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace velkard::check {

// The variables the game keeps the player's settings in: "name" and "color"
// set the first two, and an engine-written config.cfg sets them directly.
inline constexpr std::string_view kNameVariable = "_cl_name";
inline constexpr std::string_view kColorVariable = "_cl_color";
inline constexpr std::string_view kHostnameVariable = "hostname";

struct Setting
{
    std::string value; // as the game holds it
    int line = -1; // the line (from 0) of the command that set it
    bool alone = false; // that command is the whole line: nothing after a ";", no comment
};

struct Colours
{
    int shirt = 0; // 0 to 13
    int pants = 0;
    int line = -1;
};

struct Binding
{
    std::optional<std::string> text; // the bound text; none when not bound
    int line = -1; // the bind, unbind or unbindall; -1 when the file names the key nowhere
};

class FileSettings
{
public:
    explicit FileSettings(game::Engine engine = game::Engine::current);

    // The last value a command gave the variable, by the name as spelt; a
    // name the game has no variable of is kept too ("FOV" is not "fov").
    const Setting* variable(std::string_view name) const;
    // The name as the game keeps it: at most 15 characters.
    std::optional<Setting> nickname() const;
    const Setting* hostname() const { return variable(kHostnameVariable); }
    // Each colour as the game takes it: "& 15", then at most 13.
    std::optional<Colours> colours() const;
    // What key is bound to: a key name in any case, or one character,
    // which is its own key ("F" is not "f"). A name the game does not
    // know binds nothing.
    Binding binding(std::string_view key) const;
    // Whether the file leaves a "+" action on, as a "+mlook" line does (the
    // engine's config.cfg writes one to keep mouse look on): "1" after
    // the last "+ACTION" command, "0" after the last "-ACTION", none when
    // the file runs neither. action without its sign, in any case.
    const Setting* held(std::string_view action) const;

private:
    friend class SettingsReader;
    void set(std::string_view variable, Setting setting);
    void bind(std::string_view key, std::optional<std::string> text, int line);
    void unbindAll(int line);
    void hold(std::string_view action, bool on, int line, bool alone);

    // The key number as a text: the character itself, or the name in upper
    // case for a key with no character of its own.
    std::optional<std::string> keyNumber(std::string_view key) const;

    // Looked up by a view, without a copy.
    struct Hash
    {
        using is_transparent = void;
        std::size_t operator()(std::string_view name) const { return game::KeyedFoldedName::hash(name); }
    };

    const game::GameNames& names_;
    // Keyed hashes: the file chooses these names.
    std::unordered_map<std::string, Setting, Hash, std::equal_to<>> variables_;
    std::unordered_map<std::string, Binding> bindings_;
    std::unordered_map<std::string, Setting> held_; // by the action in lower case
    int unboundAll_ = -1;
};

// A variable's number as the game reads its text (its own atof): blanks, a
// minus, then "0x" and hex digits, or an apostrophe and a character, or
// decimal digits with a point anywhere; 0 for anything else.
double variableNumber(std::string_view text);

// What the game has after running text (a document's text, or a file's
// bytes before the first NUL), its lines counted as the document counts
// them. A text the engine's command buffer cannot hold sets nothing.
FileSettings readSettings(std::string_view text, game::Engine engine);

// Where an edit of the setting held in variable goes so that the game takes
// it: the setting's own line (slotLine, -1 when it has none) unless a later
// line sets it; else that last line when it holds nothing else; else none,
// for a line added at the end.
std::optional<int> lineToWrite(const FileSettings& settings, std::string_view variable, int slotLine);
// The same rule for a setting read otherwise (a held action): last is
// what the file sets, none when it sets nothing.
std::optional<int> lineToWrite(const Setting* last, int slotLine);

// A key's binding in a line of text: "f: toggle r_fullbright (line 37)",
// "f: not bound"; with the binding a Commit replaced, ", replacing ...".
// Lines counted from 1, as an editor counts them.
std::string describeBinding(std::string_view key, const Binding& binding, const Binding* replaced = nullptr);

} // namespace velkard::check
