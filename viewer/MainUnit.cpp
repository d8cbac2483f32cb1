#include "viewer/MainUnit.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QStatusBar>
#include <QVBoxLayout>

#include "framework/FileNames.h"
#include "framework/gui/BusyCursor.h"
#include "framework/gui/ErrorBox.h"
#include "framework/gui/FileDrop.h"
#include "framework/gui/FileNameText.h"
#include "viewer/LanesView.h"
#include "viewer/StatusText.h"

namespace adataview {

namespace {

const QString Caption = QStringLiteral("ADATA Viewer");
constexpr int StartWidth = 960;
constexpr int StartHeight = 640;

}  // namespace

TViewerForm::TViewerForm()
    : OpenButton(new QPushButton(QStringLiteral("Open\u2026"), this)),
      FullRangeCheck(new QCheckBox(QStringLiteral("Full code range"), this)),
      LanesView(new TLanesView(this)),
      StatusBar(new QStatusBar(this)),
      PointerLabel(new QLabel(StatusBar)),
      SummaryLabel(new QLabel(QStringLiteral("No file open"), StatusBar))
{
    setWindowTitle(Caption);

    auto* tools = new QHBoxLayout;
    tools->setContentsMargins(6, 6, 6, 6);
    tools->addWidget(OpenButton);
    tools->addWidget(FullRangeCheck);
    tools->addStretch();

    StatusBar->addWidget(PointerLabel, 1);
    StatusBar->addPermanentWidget(SummaryLabel);
    StatusBar->setSizeGripEnabled(true);

    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(0);
    stack->addLayout(tools);
    stack->addWidget(LanesView, 1);
    stack->addWidget(StatusBar);
    resize(StartWidth, StartHeight);

    OnClick(OpenButton, &TViewerForm::OpenButtonClick);
    connect(FullRangeCheck, &QCheckBox::toggled, this, [this] { Guard([this] { FullRangeCheckClick(); }); });
    auto* openKey = new QShortcut(QKeySequence::Open, this);
    connect(openKey, &QShortcut::activated, this, [this] { Guard([this] { OpenButtonClick(); }); });
    LanesView->OnPointerText = [this](const QString& text) { PointerLabel->setText(text); };

    OpenDialog.Title = QStringLiteral("Open Analog DIFF Data File\u2026");
    OpenDialog.Filter = QStringLiteral("Analog DIFF Data Files(*.adata)|*.adata|All Files(*.*)|*.*");
    OpenDialog.DefaultExt = QStringLiteral("adata");
    OpenDialog.Options =
        fw::gui::ofHideReadOnly | fw::gui::ofPathMustExist | fw::gui::ofFileMustExist | fw::gui::ofEnableSizing;
}

void TViewerForm::FormCreate()
{
    new fw::gui::TFileDropTarget(
        *this, [this](const QStringList& fileNames) { Guard([this, &fileNames] { WMDropFiles(fileNames); }); });
    LanesView->setFocus();
}

void TViewerForm::OpenFile(const std::string& fileName)
{
    std::unique_ptr<TAdataDocument> document;
    {
        const fw::gui::TBusyCursor busy;
        document = std::make_unique<TAdataDocument>(LoadDocument(fileName));
    }
    LanesView->SetDocument(document.get());
    document_ = std::move(document);
    const std::string summary = FileSummaryText(*document_);
    SummaryLabel->setText(QString::fromLatin1(summary.data(), static_cast<qsizetype>(summary.size())));
    PointerLabel->clear();
    setWindowTitle(fw::gui::FromFileNameBytes(fw::ExtractFileName(fileName)) + QStringLiteral(" \u2013 ") + Caption);
    if (document_->Warning)
        fw::gui::ShowWarningBox(this, Caption, *document_->Warning);
}

void TViewerForm::OpenButtonClick()
{
    if (document_) {
        OpenDialog.FileName = fw::gui::FromFileNameBytes(document_->FileName);
        OpenDialog.InitialDir = fw::gui::FromFileNameBytes(fw::ExtractFilePath(document_->FileName));
    }
    if (OpenDialog.Execute())
        OpenFile(fw::gui::ToFileNameBytes(OpenDialog.FileName));
}

void TViewerForm::FullRangeCheckClick()
{
    LanesView->SetFullCodeRange(FullRangeCheck->isChecked());
}

void TViewerForm::WMDropFiles(const QStringList& fileNames)
{
    if (!fileNames.isEmpty())
        OpenFile(fw::gui::ToFileNameBytes(fileNames.front()));
}

}  // namespace adataview
