#pragma once

#include "core/Services.h"

#include <QString>
#include <typeindex>
#include <unordered_map>

namespace tess {

struct ProgramState;
class Prompter;
class ViewHooks;
class CommandInterpreter;

// What an executor works on: the program state, the person, the views, and the controllers
// that the program provides. A controller that is not provided (its window is not built, or a
// test left it out) is nullptr, and the executor then fails like an unknown code.
class CommandContext {
public:
    CommandContext(ProgramState &state, Prompter &prompter, ViewHooks &view)
        : state(state), prompter(prompter), view(view)
    {
    }

    ProgramState &state;
    Prompter &prompter;
    ViewHooks &view;

    Services services() const { return Services{state, prompter, view}; }
    // LogCommand with this context's services.
    void log(const QString &line) const;

    // Runs a nested command line (a function key's binding, a script line) with the full
    // success and failure outcome. False when no interpreter is attached.
    bool execute(const QString &line);

    template <typename T>
    void provide(T *service)
    {
        services_[std::type_index(typeid(T))] = service;
    }
    template <typename T>
    T *get() const
    {
        auto it = services_.find(std::type_index(typeid(T)));
        return it == services_.end() ? nullptr : static_cast<T *>(it->second);
    }

    CommandInterpreter *interpreter = nullptr;

private:
    std::unordered_map<std::type_index, void *> services_;
};

} // namespace tess
