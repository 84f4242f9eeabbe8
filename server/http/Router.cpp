#include "server/http/Router.h"

#include <chrono>

#include "server/http/Envelope.h"

namespace korvel::server
{

void Router::Add(const std::string& method, const std::string& path, Handler handler)
{
    routes.push_back(Route{method, path, false, std::move(handler)});
}

void Router::AddPrefix(const std::string& method, const std::string& prefix, Handler handler)
{
    routes.push_back(Route{method, prefix, true, std::move(handler)});
}

const Router::Route* Router::Find(const Call& call, bool& otherMethod) const
{
    const Route* best = nullptr;
    for (const Route& route : routes)
    {
        const bool matches = route.prefix ? call.path.starts_with(route.path) : call.path == route.path;
        if (!matches)
            continue;
        if (route.method != call.method)
        {
            // Scanning goes on, since a later route may still fit both path and method; Dispatch
            // reads this flag only when nothing did.
            otherMethod = true;
            continue;
        }
        if (!route.prefix)
            return &route;
        // The strict comparison keeps the earlier route when two prefixes are equally long.
        if (!best || route.path.size() > best->path.size())
            best = &route;
    }
    return best;
}

void Router::Watch(Observer observer)
{
    observers.push_back(std::move(observer));
}

void Router::Decorate(Decorator decorator) { decorators.push_back(std::move(decorator)); }

Reply Router::Dispatch(const Call& call) const
{
    const auto start = std::chrono::steady_clock::now();
    Reply reply = Answer(call);
    for (const Decorator& decorator : decorators)
        decorator(call, reply);
    const double milliseconds = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    for (const Observer& observer : observers)
        observer(call, reply, milliseconds);
    return reply;
}

Reply Router::Answer(const Call& call) const
{
    bool otherMethod = false;
    if (const Route* route = Find(call, otherMethod))
        return route->handler(call);
    if (otherMethod)
        return Reply{405, "application/json", Envelope::Text(405, "method " + call.method + " not allowed here", nullptr)};
    return Envelope::Error(EnvelopeCode::NotFound, "no such endpoint");
}

} // namespace korvel::server
