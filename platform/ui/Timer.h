#pragma once
// The class library's timer: Interval in milliseconds, Enabled starts and
// stops it, a new interval restarts a running timer. OnTimer runs behind the
// handler guard.
#include <QObject>
#include <QTimer>
#include <functional>

namespace glimra::platform {

class Timer : public QObject {
    Q_OBJECT
public:
    explicit Timer(QObject* owner = nullptr);

    int Interval() const { return timer_.interval(); }
    void SetInterval(int milliseconds);
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);

    std::function<void()> OnTimer;

private:
    void Update();

    QTimer timer_;
    bool enabled_ = false;
};

}  // namespace glimra::platform
