#pragma once
// Answers the modal message boxes of code the test cannot reach (a loaded
// plug-in shows real ones): while the object lives, each box that opens is
// recorded and closed with its default button.
#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <string>
#include <vector>

namespace glimra::test {

class ModalBoxCloser {
public:
    ModalBoxCloser() {
        timer_.setInterval(20);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || !box->isVisible()) return;
            texts.push_back(box->text().toStdString());
            box->done(QMessageBox::Ok);
        });
        timer_.start();
    }
    bool Saw(const std::string& text) const {
        for (const std::string& shown : texts)
            if (shown == text) return true;
        return false;
    }

    std::vector<std::string> texts;

private:
    QTimer timer_;
};

}  // namespace glimra::test
