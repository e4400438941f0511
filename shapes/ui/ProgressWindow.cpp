#include "shapes/ui/ProgressWindow.h"

#include <QCloseEvent>
#include <QEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

#include "platform/PendingMessages.h"

namespace glimra::shapes {

namespace {
ProgressWindow* innermostRunning = nullptr;
constexpr int ClientWidth = 200;
constexpr int ClientHeight = 50;
constexpr int CloseDelayMs = 10;
}  // namespace

ProgressWindow::ProgressWindow(std::function<void()> work) : platform::Form(nullptr), work_(std::move(work)) {
    setWindowTitle(QStringLiteral("Glimra"));
    setWindowModality(Qt::ApplicationModal);
    QFont font(QStringLiteral("Tahoma"));
    font.setPointSize(8);
    setFont(font);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(3, 3, 3, 3);
    Label1 = new QLabel(QStringLiteral("Wait..."), this);
    Label1->setAlignment(Qt::AlignCenter);
    layout->addWidget(Label1);

    Timer1 = new QTimer(this);
    Timer1->setSingleShot(true);
    Timer1->setInterval(CloseDelayMs);
    connect(Timer1, &QTimer::timeout, this, &ProgressWindow::Timer1Timer);
    FormCreate();
}

ProgressWindow::~ProgressWindow() {
    if (innermostRunning == this) innermostRunning = outer_;
}

void ProgressWindow::FormCreate() {
    resize(ClientWidth, ClientHeight);
    ApplyWindowConventions(false);  // tool window on top, client height + 1, not scaled
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        move(area.center() - QPoint(ClientWidth / 2, ClientHeight / 2));
    }
}

void ProgressWindow::RunModal() { ShowModal(); }

ProgressWindow* ProgressWindow::Current() { return innermostRunning; }

void ProgressWindow::SetCurrentProgressText(const QString& text) {
    if (ProgressWindow* window = Current()) {
        window->SetProgressText(text);
    } else {
        platform::ProcessPendingMessages();
    }
}

void ProgressWindow::SetProgressText(const QString& text) {
    Label1->setText(text);
    platform::ProcessPendingMessages();
}

QString ProgressWindow::ProgressText() const { return Label1->text(); }

void ProgressWindow::RunWork() {
    if (work_) work_();
}

void ProgressWindow::showEvent(QShowEvent* event) {
    platform::Form::showEvent(event);
    // Queued, so that the window is on screen before the work starts.
    QTimer::singleShot(0, this, &ProgressWindow::FormActivate);
}

bool ProgressWindow::event(QEvent* event) {
    if (event->type() == QEvent::WindowActivate) FormActivate();
    return platform::Form::event(event);
}

void ProgressWindow::FormActivate() {
    // Whichever way the window was shown modally, the work runs; activated
    // again after a nested message box or window, it has run already.
    if (!ShownModally() || workStarted_) return;
    workStarted_ = true;
    workRunning_ = true;
    outer_ = innermostRunning;
    innermostRunning = this;
    try {
        RunWork();
    } catch (...) {
        // The work reports its own problems; the window still closes.
    }
    innermostRunning = outer_;
    workRunning_ = false;
    workFinished_ = true;
    update();
    // Started only now: a timer running during the work would close the
    // window at the first label update that lets messages through.
    Timer1->start();
}

void ProgressWindow::Timer1Timer() { done(QDialog::Accepted); }

void ProgressWindow::closeEvent(QCloseEvent* event) {
    if (workRunning_) {
        event->ignore();
        return;
    }
    platform::Form::closeEvent(event);
}

void ProgressWindow::reject() {
    // Escape or the close box while the work runs must not end the modal loop.
    if (workRunning_) return;
    platform::Form::reject();
}

}  // namespace glimra::shapes
