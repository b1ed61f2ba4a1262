// Listens for later starts of the program in the event loop: each hands
// over one URL ("" for the home menu).
#pragma once

#include <QObject>

#include <functional>
#include <map>
#include <memory>
#include <string>

class QSocketNotifier;

namespace corvane {

class InstanceServer : public QObject {
public:
    // Takes `listenFd`; the socket file goes with the server.
    InstanceServer(int listenFd, std::string socketPath,
                   std::function<void(const std::string& url)> onUrl);
    ~InstanceServer() override;
    InstanceServer(const InstanceServer&) = delete;
    InstanceServer& operator=(const InstanceServer&) = delete;

private:
    struct Client;
    void Accept();
    void Read(int fd);
    void Drop(int fd);

    int listenFd_;
    std::string socketPath_;
    std::function<void(const std::string&)> onUrl_;
    std::unique_ptr<QSocketNotifier> listener_;
    std::map<int, std::unique_ptr<Client>> clients_;
};

} // namespace corvane
