#pragma once
// Handlers may raise; Qt must never see the exception. Every handler runs
// behind a guard that catches at the event boundary and tells the user, as
// the class library does with an exception that leaves an event handler.
//
// The class library's change events differ from Qt's signals; the binders
// below keep its rules: a combo box's change handler runs only for a choice
// made by the user (setting the index from code does not fire it), a check
// box's click handler also runs when code changes the state.
#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QObject>
#include <QRadioButton>
#include <exception>
#include <string>
#include <utility>

namespace glimra::platform {

// Shows what escaped a handler (error box captioned "Glimra").
void ReportHandlerException(const std::string& message) noexcept;

template <class Handler>
void RunGuarded(Handler&& handler) noexcept {
    try {
        std::forward<Handler>(handler)();
    } catch (const std::exception& error) {
        ReportHandlerException(error.what());
    } catch (...) {
        ReportHandlerException("Unknown error.");
    }
}

// Connects a signal to a handler that runs behind the guard.
template <class Sender, class Signal, class Handler>
QMetaObject::Connection Bind(Sender* sender, Signal signal, QObject* context, Handler handler) {
    return QObject::connect(sender, signal, context,
                            [handler = std::move(handler)](auto&&...) { RunGuarded(handler); });
}

// OnClick of a button (user clicks and click() from code).
template <class Handler>
QMetaObject::Connection OnClick(QAbstractButton* button, QObject* context, Handler handler) {
    return Bind(button, &QAbstractButton::clicked, context, std::move(handler));
}

// OnClick of a check box: fires for every change of the checked state, also
// from code. A radio button fires only when it becomes checked; the one its
// group turns off stays silent.
template <class Handler>
QMetaObject::Connection OnCheckClick(QAbstractButton* box, QObject* context, Handler handler) {
    if (qobject_cast<QRadioButton*>(box))
        return QObject::connect(box, &QAbstractButton::toggled, context,
                                [handler = std::move(handler)](bool checked) {
                                    if (checked) RunGuarded(handler);
                                });
    return Bind(box, &QAbstractButton::toggled, context, std::move(handler));
}

// OnChange of a combo box: only a choice made by the user.
template <class Handler>
QMetaObject::Connection OnComboChange(QComboBox* box, QObject* context, Handler handler) {
    return Bind(box, &QComboBox::activated, context, std::move(handler));
}

}  // namespace glimra::platform
