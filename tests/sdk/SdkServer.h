#pragma once

#include <chrono>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <httplib.h>

namespace sdktest
{

/// One request as the publisher's stand-in server saw it.
struct Seen
{
    std::string method;
    /// The path and query exactly as sent ("/mini/login/login?dataVersion=0&...").
    std::string target;
    std::string body;
    httplib::Headers headers;

    std::string Header(const std::string& name) const
    {
        const auto it = headers.find(name);
        return it == headers.end() ? std::string("<absent>") : it->second;
    }
};

/// A stand-in for the publisher's server on a loopback port of its own: each path answers what the
/// test set (HTTP 200 with a body by default, 404 for paths it did not set), and every request is kept.
class SdkServer
{
public:
    struct Answer
    {
        int status = 200;
        std::string body;
        /// How long the answer is held back.
        int delayMs = 0;
    };

    SdkServer()
    {
        const auto handle = [this](const httplib::Request& request, httplib::Response& response) {
            Answer answer{404, "", 0};
            {
                std::lock_guard lock(mutex);
                seen.push_back({request.method, request.target, request.body, request.headers});
                if (const auto it = answers.find(request.path); it != answers.end())
                    answer = it->second;
            }
            if (answer.delayMs > 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(answer.delayMs));
            response.status = answer.status;
            response.set_content(answer.body, "application/json");
        };
        // One request per connection: the client's kept-alive connections would hold stop() up.
        server.set_keep_alive_max_count(1);
        server.Get(".*", handle);
        server.Post(".*", handle);
        server.Put(".*", handle);
        port = server.bind_to_any_port("127.0.0.1");
        thread = std::thread([this] { server.listen_after_bind(); });
        while (!server.is_running())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~SdkServer()
    {
        server.stop();
        thread.join();
    }
    SdkServer(const SdkServer&) = delete;
    SdkServer& operator=(const SdkServer&) = delete;

    /// The base address to put in FrameworkConfig::BaseUrl.
    std::string Base() const { return "http://127.0.0.1:" + std::to_string(port) + "/"; }
    /// What `path` ("/tool/time") answers from now on.
    void Set(const std::string& path, std::string body, int status = 200, int delayMs = 0)
    {
        std::lock_guard lock(mutex);
        answers[path] = Answer{status, std::move(body), delayMs};
    }
    std::vector<Seen> Requests() const
    {
        std::lock_guard lock(mutex);
        return seen;
    }
    /// The requests whose path (without query) is `path`.
    std::vector<Seen> RequestsTo(const std::string& path) const
    {
        std::vector<Seen> found;
        for (const Seen& request : Requests())
            if (request.target.substr(0, request.target.find('?')) == path)
                found.push_back(request);
        return found;
    }

private:
    httplib::Server server;
    int port = 0;
    std::thread thread;
    mutable std::mutex mutex;
    std::map<std::string, Answer> answers;
    std::vector<Seen> seen;
};

} // namespace sdktest
