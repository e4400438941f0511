#pragma once
// The small modal "Wait..." window that long host work runs behind. The work
// runs once, on the user-interface thread, after the window is visible; the
// window closes itself shortly after the work has returned.
#include <QString>
#include <functional>

#include "platform/ui/Form.h"

class QLabel;
class QTimer;

namespace glimra::shapes {

class ProgressWindow : public platform::Form {
    Q_OBJECT
public:
    explicit ProgressWindow(std::function<void()> work = {});
    ~ProgressWindow() override;

    // Shows the window modally and returns once it has closed; the same as
    // ShowModal.
    void RunModal();

    // Sets the label and lets pending window messages through. Safe to call
    // when no progress window is open.
    static void SetCurrentProgressText(const QString& text);
    // The innermost progress window whose work is running, or nullptr.
    static ProgressWindow* Current();

    void SetProgressText(const QString& text);
    QString ProgressText() const;
    bool WorkRunning() const { return workRunning_; }
    bool WorkFinished() const { return workFinished_; }

protected:
    // The window's work; by default the function given at construction.
    // Exceptions escaping it are discarded.
    virtual void RunWork();

    void showEvent(QShowEvent* event) override;
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    void FormCreate();
    void FormActivate();
    void Timer1Timer();

    std::function<void()> work_;
    QLabel* Label1 = nullptr;
    QTimer* Timer1 = nullptr;
    bool workStarted_ = false;
    bool workRunning_ = false;
    bool workFinished_ = false;
    ProgressWindow* outer_ = nullptr;
};

}  // namespace glimra::shapes
