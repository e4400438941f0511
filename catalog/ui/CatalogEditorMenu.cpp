// The catalog editor's menu: the series exchange file and the price list.
#include <QTreeView>
#include <algorithm>
#include <filesystem>

#include "catalog/GlimraLib.h"
#include "catalog/PriceList.h"
#include "catalog/SeriesExchange.h"
#include "catalog/ui/QX3CatalogEditorForm.h"
#include "platform/MessageService.h"
#include "platform/ui/LocaleSettings.h"
#include "ui_QX3CatalogEditorFm.h"

namespace glimra::catalog {

namespace {

// The name with extension appended unless it already ends with it (in any case).
// The extension runs from the file name's last dot, also for a name that
// starts with one (".qxc" has the extension ".qxc").
std::filesystem::path WithExtension(std::string name, const std::string& extension) {
    const std::string fileName = std::filesystem::path(name).filename().string();
    const std::size_t dot = fileName.rfind('.');
    std::string current = dot == std::string::npos ? std::string() : fileName.substr(dot);
    std::transform(current.begin(), current.end(), current.begin(), [](unsigned char c) { return std::toupper(c); });
    std::string wanted = extension;
    std::transform(wanted.begin(), wanted.end(), wanted.begin(), [](unsigned char c) { return std::toupper(c); });
    if (current != wanted) name += extension;
    return name;
}

std::optional<std::string> AskFile(bool save, const std::string& filter, const std::string& fileName = {}) {
    platform::FileDialogRequest request;
    request.save = save;
    request.filter = filter;
    request.fileName = fileName;
    auto name = platform::Messages().AskFileName(request);
    if (name && name->empty()) return std::nullopt;
    return name;
}

char DecimalSeparator() { return platform::CurrentFormatSettings().DecimalSeparator; }

}  // namespace

void TQX3CatalogEditorFm::ExportSeries1Click() {
    if (FSeriesListSelectedCount != 1) {
        platform::GlimraMessage("Select series.");
        return;
    }
    const TLI series = FSeriesListSelected[0];
    std::optional<std::string> name;
    {
        platform::ScopedNormalStyle normal(this);
        name = AskFile(true, "Glimra catalog|*.qxc", series.Caption + ".qxc");
    }
    if (!name) return;
    try {
        ExportSeries(*GlimraLib, series.ImageIndex, WithExtension(*name, ".qxc"));
    } catch (const CatalogFileError& error) {
        platform::GlimraMessage(std::string("ERROR saving series file! ") + error.what(), platform::MessageIcon::Error);
    }
}

void TQX3CatalogEditorFm::ImportSeries1Click() {
    platform::ScopedNormalStyle normal(this);
    const auto name = AskFile(false, "Glimra catalog|*.qxc");
    if (!name) return;
    // The lists follow the catalog whatever the import did, also when its
    // save failed.
    auto refresh = [this] {
        LoadColorImageLibrary();
        RefreshSeriesList();
        ResetList(ui->FSeries);
        SelectRow(ui->FSeries, static_cast<int>(FSeriesList.size()) - 1);
        SelectAllRows(ui->FSizes);
        SelectAllRows(ui->FColors);
    };
    try {
        ImportSeries(*GlimraLib, std::filesystem::path(*name));
    } catch (...) {
        refresh();
        throw;
    }
    refresh();
}

void TQX3CatalogEditorFm::ExportPricescsv1Click() {
    platform::ScopedNormalStyle normal(this);
    const auto name = AskFile(true, "CSV|*.csv", "GlimraPrices.csv");
    if (name) ExportPricesCsv(*GlimraLib, WithExtension(*name, ".csv"), DecimalSeparator());
}

void TQX3CatalogEditorFm::ImportPricescsv1Click() {
    {
        platform::ScopedNormalStyle normal(this);
        const auto name = AskFile(false, "CSV|*.csv");
        if (!name) return;
        ImportPricesCsv(*GlimraLib, std::filesystem::path(*name), DecimalSeparator());
    }
    // The stone on show takes its new price.
    FStonesChange();
}

}  // namespace glimra::catalog
