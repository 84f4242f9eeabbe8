#pragma once

#include <functional>
#include <string>
#include <vector>

#include "server/http/Call.h"

namespace korvel::server
{

/// Finds the handler of a call by method and path: exact paths first, then the longest prefix.
/// Unknown paths answer a 404 envelope, a known path with another method a 405 envelope.
class Router
{
public:
    using Handler = std::function<Reply(const Call&)>;
    /// Sees every dispatched call with its answer and the milliseconds its handler took.
    using Observer = std::function<void(const Call&, const Reply&, double milliseconds)>;

    void Add(const std::string& method, const std::string& path, Handler handler);
    /// A handler for every path that starts with `prefix` (the data server's folders, tracking apps).
    void AddPrefix(const std::string& method, const std::string& prefix, Handler handler);
    /// Changes every answer after its handler (before serving begins): cross-origin headers.
    using Decorator = std::function<void(const Call&, Reply&)>;
    /// Adds an observer (before serving begins); observers run on the request's thread after the handler.
    void Watch(Observer observer);
    void Decorate(Decorator decorator);
    Reply Dispatch(const Call& call) const;

private:
    struct Route
    {
        std::string method;
        std::string path;
        bool prefix = false;
        Handler handler;
    };
    const Route* Find(const Call& call, bool& otherMethod) const;
    Reply Answer(const Call& call) const;

    std::vector<Route> routes;
    std::vector<Observer> observers;
    std::vector<Decorator> decorators;
};

} // namespace korvel::server
