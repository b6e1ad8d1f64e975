#pragma once
// A named event with optional user data (not owned).
#include <string>

namespace engine {

class EventCustom {
public:
    explicit EventCustom(std::string name, void* data = nullptr) : name_(std::move(name)), data_(data) {}
    const std::string& getEventName() const { return name_; }
    void* getUserData() const { return data_; }
    void setUserData(void* d) { data_ = d; }
    void stopPropagation() { stopped_ = true; }
    bool isStopped() const { return stopped_; }

private:
    std::string name_;
    void* data_;
    bool stopped_ = false;
};

}  // namespace engine
