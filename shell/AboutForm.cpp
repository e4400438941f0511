/*
 * Builds the About window from its designer form and shows it modally. ShowAbout constructs the
 * window, sets its size, centres it and only then enters the modal loop. FormActivate fills in the
 * version text.
 */
#include "shell/AboutForm.h"

#include <QGuiApplication>
#include <QScreen>

#include "platform/ui/EventGuard.h"
#include "platform/ui/FormSettings.h"
#include "shell/CheckServer.h"
#include "shell/ImageList.h"
#include "ui_TQX3AboutFm.h"

namespace glimra::shell {

TQX3AboutFm::TQX3AboutFm(QWidget* owner) : platform::Form(owner), ui(std::make_unique<Ui::TQX3AboutFm>()) {
    // Registers the built-in drawings before setupUi, so that a drawing the form refers to can
    // already be found.
    InitShellResources();
    ui->setupUi(this);
    ui->Image1->setPixmap(ArtworkPixmap(QStringLiteral(":/glimra/about/product.svg"), 400, 150));
    ApplyWindowConventions();
    platform::OnClick(ui->UpdatesButton, this, [] { CheckServer(true); });
    platform::OnClick(ui->Button1, this, [this] { done(1); });
}

TQX3AboutFm::~TQX3AboutFm() = default;

void TQX3AboutFm::FormActivate() {
    ui->VersionLabel->setText(QString::fromStdString("Version: " + GetVersionText()));
}

void ShowAbout(QWidget* owner) {
    platform::ScopedNormalStyle normal(owner);
    TQX3AboutFm about(owner);
    // The scale factor is a percentage: 200 gives a height of 390. The size has to be final before
    // the centring below, which uses the window's rectangle.
    about.SetClientSize(about.width(), 195 * platform::GetFormScaleFactor() / 100);
    // Centred on the screen, wherever the owner stands.
    if (const QScreen* screen = owner ? owner->screen() : QGuiApplication::primaryScreen()) {
        QRect frame = about.frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        about.move(frame.topLeft());
    }
    about.ShowModal();
}

}  // namespace glimra::shell
