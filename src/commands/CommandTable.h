#pragma once

#include "commands/CommandLine.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace tess {

class CommandContext;

// The groups of command codes; each group has one executor file (Exec<Group>.cpp).
enum class CommandGroup {
    Inline,              // run by the interpreter itself
    FunctionKeys,        // FKEY2..FKEY12, RUN, UD, RD
    View,                // view, zoom and pan
    BondPadMove,         // bond pad move, snap and move to tier
    StepRepeatSplitJoin, // step and repeat, split and join
    Renumber,            // automatic renumbering
    NetListDocLinks,     // net list and document links
    BondSite,            // bond site editor
    SplitRing,           // split ring editor
    Stacked,             // stacked device editor
    QuickEdit,           // quick edit
    Properties,          // properties
    BlockSelect,         // block select, move and delete
    TierAssign,          // tier assignment
    Options,             // options
    Files,               // files
    FanOut,              // fan-out values and options
    DiePads,             // die pads
    DieOutline,          // die outline
    DieSizeAttach,       // die size, die info and die attach pad
    DxfOptions,          // DXF options
};

struct CommandInfo {
    const char *code;      // the short code, upper case
    const char *longNames; // long name(s) of its logged line, alternatives joined by " / "; empty: none
    CommandGroup group;

    QString longName() const; // the first (usual) long name
};

// The table of every command code. Codes are unique; the order is the documented one.
class CommandTable {
public:
    static const std::vector<CommandInfo> &all();
    static const CommandInfo *find(const QString &code);
    static QString groupTitle(CommandGroup group); // e.g. "View, zoom and pan"
    static std::vector<CommandGroup> groups();     // in table order
};

// How an executor is called: it reads its own split line and returns true on success.
// It may run nested commands through ctx.execute(); its `cmd` stays untouched by them.
using Executor = std::function<bool(CommandContext &ctx, const CommandSplit &cmd)>;

// The executor slots of the table. A code without an executor fails like an unknown code.
class ExecutorRegistry {
public:
    // Every executor of the program (registerAllExecutors), registered once and shared by the
    // registries made from it; what they register later goes before the shared ones.
    static ExecutorRegistry standard();

    // Registers (or replaces) the executor of a code of the table. False for a code that is
    // not in the table.
    bool registerExecutor(const char *code, Executor fn);
    const Executor *find(const QString &code) const;
    bool has(const QString &code) const { return find(code) != nullptr; }
    QStringList registeredCodes() const;

private:
    using Table = std::map<QString, Executor>;
    std::shared_ptr<const Table> shared_;
    Table executors_;
};

// The registration function of each group's executor file. Each may register any code whose
// target it owns; registerAllExecutors calls them all.
void registerInlineExecutors(ExecutorRegistry &reg);
void registerFunctionKeyExecutors(ExecutorRegistry &reg);
void registerViewExecutors(ExecutorRegistry &reg);
void registerBondPadMoveExecutors(ExecutorRegistry &reg);
void registerStepRepeatSplitJoinExecutors(ExecutorRegistry &reg);
void registerRenumberExecutors(ExecutorRegistry &reg);
void registerNetListDocLinkExecutors(ExecutorRegistry &reg);
void registerBondSiteExecutors(ExecutorRegistry &reg);
void registerSplitRingExecutors(ExecutorRegistry &reg);
void registerStackedExecutors(ExecutorRegistry &reg);
void registerQuickEditExecutors(ExecutorRegistry &reg);
void registerPropertiesExecutors(ExecutorRegistry &reg);
void registerBlockSelectExecutors(ExecutorRegistry &reg);
void registerTierAssignExecutors(ExecutorRegistry &reg);
void registerOptionExecutors(ExecutorRegistry &reg);
void registerFileExecutors(ExecutorRegistry &reg);
void registerFanOutExecutors(ExecutorRegistry &reg);
void registerDiePadExecutors(ExecutorRegistry &reg);
void registerDieOutlineExecutors(ExecutorRegistry &reg);
void registerDieSizeAttachExecutors(ExecutorRegistry &reg);
void registerDxfOptionExecutors(ExecutorRegistry &reg);

void registerAllExecutors(ExecutorRegistry &reg);

} // namespace tess
