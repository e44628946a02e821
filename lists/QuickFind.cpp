#include "lists/QuickFind.h"

#include "data/DatasetModel.h"
#include "lists/NamedAction.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QStyle>
#include <QTableView>
#include <QTimer>

QuickFindPanel::QuickFindPanel(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("QuickFind"));
    auto* findLabel = new QLabel(QStringLiteral("Znajdź"), this);
    auto* magnifier = new QLabel(this);
    magnifier->setPixmap(StandardIcon(QStyle::SP_FileDialogContentsView).pixmap(16, 16));
    TextToFind = new QLabel(this);
    TextToFind->setObjectName(QStringLiteral("TextToFind"));
    QFont bold = TextToFind->font();
    bold.setBold(true);
    TextToFind->setFont(bold);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 0, 4, 0);
    layout->addWidget(findLabel);
    layout->addWidget(magnifier);
    layout->addWidget(TextToFind, 1);
    hide();

    KeyTimer = new QTimer(this);
    KeyTimer->setObjectName(QStringLiteral("KeyTimer"));
    KeyTimer->setInterval(2000);
    KeyTimer->setSingleShot(true);
    connect(KeyTimer, &QTimer::timeout, this, &QuickFindPanel::End);
}

bool QuickFindPanel::Append(const QString& text) {
    const bool taken = text == QLatin1String(" ") ? isVisible() : !text.isEmpty() && text[0].unicode() >= 33;
    if (taken)
        TextToFind->setText(TextToFind->text() + text);
    return taken;
}

void QuickFindPanel::RemoveLast() {
    QString current = TextToFind->text();
    current.chop(1);
    TextToFind->setText(current);
}

void QuickFindPanel::LocateIn(QTableView* grid) const {
    auto* model = static_cast<DatasetModel*>(grid->model());
    const int column = grid->currentIndex().isValid() ? grid->currentIndex().column() : 0;
    try {
        if (Field* field = model->fieldAt(column))
            model->dataset()->Locate(field->FieldName(), TextToFind->text(),
                                     Dataset::LoPartialKey | Dataset::LoCaseInsensitive);
    } catch (const std::exception&) {
        // A column that is not text cannot be searched by typing; nothing to say.
    }
}

void QuickFindPanel::End() {
    TextToFind->clear();
    hide();
    KeyTimer->stop();
    Q_EMIT Ended();
}
