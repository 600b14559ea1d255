// The word processor stand-in's dialogs as the person at the screen sees them: each with its
// title, its question and its own buttons, and the fields of the two built-in dialogs (the data
// source's connection; the query options' filter rows, sort rows and the query they make).
// What the dialog returns is what the stand-in takes from a queued answer: the button's number
// (1 goes on, 2 is Cancel) and the fields "Connection", "SQLStatement", "SQLStatement1".
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <map>
#include <optional>
#include <vector>

#include "platform/presenter/internal.h"
#include "platform/runtime/delimited.h"
#include "platform/runtime/text.h"
#include "platform/word/mergequery.h"

namespace present {
namespace {

constexpr int kGoOn = 1;
constexpr int kCancel = 2;
// The query comes back in two parts, the first of at most this many characters.
constexpr std::size_t kStatementPart = 255;
constexpr int kFilterRows = 6;
constexpr int kSortRows = 3;

std::string Field(const op::Shown& q, const std::string& name) {
    auto it = q.fields.find(name);
    return it == q.fields.end() ? std::string() : it->second;
}

QString Arg(const char* text, const std::string& value) {
    return QString::fromUtf8(text).arg(ToQString(value));
}

struct Button {
    const char* caption;
    int result;
};

// A dialog of the stand-in: its question above, its buttons below, a body of fields between.
// Esc and the close box give Cancel when the dialog has it, else its first button.
class WordDialog {
public:
    WordDialog(const QString& title, const QString& text, const std::vector<Button>& buttons) {
        dialog_.setWindowTitle(title);
        layout_ = new QVBoxLayout(&dialog_);
        auto* question = new QLabel(text);
        question->setObjectName("question");
        question->setTextFormat(Qt::PlainText);
        question->setWordWrap(true);
        layout_->addWidget(question);
        box_ = new QDialogButtonBox;
        escape_ = buttons.front().result;
        for (const Button& b : buttons) {
            QPushButton* button = box_->addButton(QString::fromUtf8(b.caption), QDialogButtonBox::ActionRole);
            const int result = b.result;
            QObject::connect(button, &QPushButton::clicked, &dialog_, [this, result] { Press(result); });
            if (b.result == kCancel) escape_ = kCancel;
            if (&b == &buttons.front()) button->setDefault(true);
        }
        layout_->addWidget(box_);
    }
    // A body between the question and the buttons.
    void Add(QWidget* body) { layout_->insertWidget(layout_->count() - 1, body); }
    // The print preview's box: closing the preview's own window gives this button's answer.
    void AnswerWhenPreviewCloses(int result) { previewAnswer_ = result; }
    int Exec() {
        result_ = escape_;
        GiveDialogLook(&dialog_);
        std::optional<PreviewBox> preview;
        if (previewAnswer_ != 0) preview.emplace(&dialog_, [this] { Press(previewAnswer_); });
        dialog_.exec();
        return result_;
    }

private:
    void Press(int result) {
        result_ = result;
        dialog_.accept();
    }

    QDialog dialog_;
    QVBoxLayout* layout_ = nullptr;
    QDialogButtonBox* box_ = nullptr;
    int escape_ = kGoOn;
    int result_ = kGoOn;
    int previewAnswer_ = 0;
};

// ---- Query options ----

struct Comparison {
    const char* caption;
    const char* op;
};
const Comparison kComparisons[] = {
    {"Equal to", "="},     {"Not equal to", "<>"},       {"Less than", "<"},
    {"Greater than", ">"}, {"Less than or equal", "<="}, {"Greater than or equal", ">="}};

// A value as the query writes it: a number bare, a text in single quotes (a quote doubled).
std::string QueryValue(const std::string& value) {
    bool number = false;
    QString(ToQString(value)).toDouble(&number);
    if (number) return value;
    std::string quoted = "'";
    for (char c : value) quoted += c == '\'' ? std::string("''") : std::string(1, c);
    return quoted + "'";
}

std::string FileNameOf(const std::string& path) {
    const std::size_t slash = path.find_last_of("\\/");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The source's fields, given TAB-separated, without empty names.
std::vector<std::string> FieldNames(const std::string& tabbed) {
    std::vector<std::string> names = rt::SplitAt(tabbed, "\t");
    std::erase_if(names, [](const std::string& name) { return name.empty(); });
    return names;
}

// The filter and sort rows over the source's fields, and the query they make. The rows start
// from the query given, as the merge reads it (word::ReadMergeQuery). The query stands in its
// own box, which the person may also edit; it is made anew from the rows whenever a row
// changes, so a query the rows cannot show stays as it was until the person sets one.
class QueryOptions {
public:
    explicit QueryOptions(const op::Shown& q) {
        const std::string sql = Field(q, "SQLStatement") + Field(q, "SQLStatement1");
        base_ = BaseOf(q, sql);
        const std::vector<std::string> names = FieldNames(Field(q, "DataFields"));
        QStringList fields{QString()};
        for (const std::string& f : names) fields << ToQString(f);

        body_ = new QWidget;
        auto* layout = new QVBoxLayout(body_);
        layout->setContentsMargins(0, 0, 0, 0);
        auto* filter = new QGroupBox(QString::fromUtf8("Filter records"));
        auto* grid = new QGridLayout(filter);
        for (int i = 0; i < kFilterRows; ++i) {
            FilterRow row;
            row.join = Combo(QString("join%1").arg(i + 1), i == 0 ? QStringList{} : QStringList{"And", "Or"});
            row.join->setVisible(i > 0);
            row.field = Combo(QString("field%1").arg(i + 1), fields);
            QStringList comparisons;
            for (const Comparison& c : kComparisons) comparisons << QString::fromUtf8(c.caption);
            row.comparison = Combo(QString("comparison%1").arg(i + 1), comparisons);
            row.value = new QLineEdit;
            row.value->setObjectName(QString("value%1").arg(i + 1));
            QObject::connect(row.value, &QLineEdit::textEdited, body_, [this] { Remake(); });
            grid->addWidget(row.join, i, 0);
            grid->addWidget(row.field, i, 1);
            grid->addWidget(row.comparison, i, 2);
            grid->addWidget(row.value, i, 3);
            filters_.push_back(row);
        }
        layout->addWidget(filter);
        auto* sort = new QGroupBox(QString::fromUtf8("Sort records"));
        auto* sortGrid = new QGridLayout(sort);
        for (int i = 0; i < kSortRows; ++i) {
            SortRow row;
            row.field = Combo(QString("sortField%1").arg(i + 1), fields);
            row.order = Combo(QString("sortOrder%1").arg(i + 1), {"Ascending", "Descending"});
            sortGrid->addWidget(new QLabel(QString::fromUtf8(i == 0 ? "Sort by" : "Then by")), i, 0);
            sortGrid->addWidget(row.field, i, 1);
            sortGrid->addWidget(row.order, i, 2);
            sorts_.push_back(row);
        }
        layout->addWidget(sort);
        auto* form = new QFormLayout;
        statement_ = new QPlainTextEdit(ToQString(sql));
        statement_->setObjectName("statement");
        statement_->setMaximumHeight(60);
        form->addRow(QString::fromUtf8("Query:"), statement_);
        layout->addLayout(form);
        auto* clear = new QPushButton(QString::fromUtf8("Clear All"));
        clear->setObjectName("clearAll");
        QObject::connect(clear, &QPushButton::clicked, body_, [this] { ClearAll(); });
        layout->addWidget(clear, 0, Qt::AlignLeft);
        ShowQuery(sql, names);
    }

    QWidget* Body() const { return body_; }

    // The query, in the two parts the dialog returns.
    void Answer(op::Answer& a) const {
        const std::string sql = statement_->toPlainText().toStdString();
        const std::string ansi = rt::FromUtf8(sql);
        a.fields["SQLStatement"] = ansi.substr(0, std::min(ansi.size(), kStatementPart));
        a.fields["SQLStatement1"] = ansi.size() > kStatementPart ? ansi.substr(kStatementPart) : "";
    }

private:
    struct FilterRow {
        QComboBox *join = nullptr, *field = nullptr, *comparison = nullptr;
        QLineEdit* value = nullptr;
    };
    struct SortRow {
        QComboBox *field = nullptr, *order = nullptr;
    };

    QComboBox* Combo(const QString& name, const QStringList& items) {
        auto* combo = new QComboBox;
        combo->setObjectName(name);
        combo->addItems(items);
        QObject::connect(combo, &QComboBox::activated, body_, [this] { Remake(); });
        return combo;
    }

    // Sets the rows to the query's conditions and order when they can hold them all: no more
    // than there are rows, each field one of the list's. Otherwise the rows stay empty.
    void ShowQuery(const std::string& sql, const std::vector<std::string>& names) {
        word::MergeQueryParts parts;
        if (!word::ReadMergeQuery(sql, names, parts) || parts.conditions.size() > filters_.size() ||
            parts.order.size() > sorts_.size())
            return;
        for (const word::QueryCondition& c : parts.conditions) {
            if (c.column < 0) return;
        }
        for (const word::QuerySortKey& k : parts.order) {
            if (k.column < 0) return;
        }
        for (std::size_t i = 0; i < parts.conditions.size(); ++i) {
            const word::QueryCondition& c = parts.conditions[i];
            const FilterRow& row = filters_[i];
            if (i > 0) row.join->setCurrentIndex(c.orJoin ? 1 : 0);
            row.field->setCurrentIndex(c.column + 1);
            // The merge reads the same six comparisons the rows offer.
            for (int k = 0; k < row.comparison->count(); ++k) {
                if (c.op == kComparisons[k].op) row.comparison->setCurrentIndex(k);
            }
            row.value->setText(ToQString(c.value));
        }
        for (std::size_t i = 0; i < parts.order.size(); ++i) {
            sorts_[i].field->setCurrentIndex(parts.order[i].column + 1);
            sorts_[i].order->setCurrentIndex(parts.order[i].descending ? 1 : 0);
        }
    }

    // What the query selects from: the part of the query before its WHERE or ORDER BY, else the
    // database's table or the source's file.
    static std::string BaseOf(const op::Shown& q, const std::string& sql) {
        const QString text = ToQString(sql);
        qsizetype end = text.size();
        for (const char* word : {" WHERE ", " ORDER BY "}) {
            const qsizetype at = text.indexOf(QString::fromUtf8(word), 0, Qt::CaseInsensitive);
            if (at >= 0) end = std::min(end, at);
        }
        if (!text.trimmed().isEmpty()) return rt::FromUtf8(text.left(end).trimmed().toStdString());
        const std::string table = Field(q, "DataTable");
        return "SELECT * FROM [" + (table.empty() ? FileNameOf(Field(q, "DataSource")) : table) + "]";
    }

    void Remake() {
        std::string where, order;
        for (const FilterRow& row : filters_) {
            if (row.field->currentIndex() <= 0) continue;
            if (!where.empty()) where += row.join->currentIndex() == 1 ? " OR " : " AND ";
            where += "([" + rt::FromUtf8(row.field->currentText().toStdString()) + "] " +
                     kComparisons[row.comparison->currentIndex()].op + " " +
                     QueryValue(rt::FromUtf8(row.value->text().toStdString())) + ")";
        }
        for (const SortRow& row : sorts_) {
            if (row.field->currentIndex() <= 0) continue;
            if (!order.empty()) order += ", ";
            order += "[" + rt::FromUtf8(row.field->currentText().toStdString()) + "]" +
                     (row.order->currentIndex() == 1 ? " DESC" : " ASC");
        }
        std::string sql = base_;
        if (!where.empty()) sql += " WHERE " + where;
        if (!order.empty()) sql += " ORDER BY " + order;
        statement_->setPlainText(ToQString(sql));
    }

    void ClearAll() {
        for (const FilterRow& row : filters_) {
            for (QComboBox* c : {row.join, row.field, row.comparison})
                c->setCurrentIndex(c->count() > 0 ? 0 : -1);
            row.value->clear();
        }
        for (const SortRow& row : sorts_) {
            row.field->setCurrentIndex(0);
            row.order->setCurrentIndex(0);
        }
        Remake();
    }

    QWidget* body_ = nullptr;
    std::vector<FilterRow> filters_;
    std::vector<SortRow> sorts_;
    QPlainTextEdit* statement_ = nullptr;
    std::string base_;
};

// ---- The dialogs ----

op::Answer Ask(WordDialog& dialog) {
    op::Answer a;
    a.result = dialog.Exec();
    return a;
}

op::Answer OpenDataSource(const op::Shown& q) {
    WordDialog dialog(ToQString(q.title), Arg("Data source: %1", q.text),
                      {{"OK", kGoOn}, {"Cancel", kCancel}});
    auto* body = new QWidget;
    auto* form = new QFormLayout(body);
    form->setContentsMargins(0, 0, 0, 0);
    auto* connection = new QLineEdit(ToQString(Field(q, "Connection")));
    connection->setObjectName("connection");
    connection->setPlaceholderText(QString::fromUtf8("TABLE name, for a database"));
    form->addRow(QString::fromUtf8("Connection:"), connection);
    dialog.Add(body);
    op::Answer a = Ask(dialog);
    if (a.result == kGoOn) a.fields["Connection"] = rt::FromUtf8(connection->text().toStdString());
    return a;
}

op::Answer QueryOptionsDialog(const op::Shown& q) {
    WordDialog dialog(ToQString(q.title), Arg("Data source: %1", Field(q, "DataSource")),
                      {{"OK", kGoOn}, {"Cancel", kCancel}});
    QueryOptions options(q);
    dialog.Add(options.Body());
    op::Answer a = Ask(dialog);
    if (a.result == kGoOn) options.Answer(a);
    return a;
}

struct Look {
    const char* title;  // "" keeps the question's own
    const char* text;   // %1: the question's text
    std::vector<Button> buttons;
    int previewClosed = 0;  // the answer that closing the print preview's window gives; 0 none
};

const std::map<std::string, Look>& Looks() {
    static const std::map<std::string, Look> looks = {
        {"WordStartup", {"", "%1 is starting.", {{"OK", kGoOn}}}},
        {"WordPrintPreview",
         {"", "The print preview of %1 is shown. Close it to go on.", {{"Close Preview", kGoOn}}, kGoOn}},
        {"WordMessage", {"", "%1", {{"OK", kGoOn}}}},
        {"WordInvalidMergeField",
         {"",
          "The main document uses the merge field %1, which the data source does not have.\n\n"
          "Remove Field leaves it out of this merge; Cancel stops the merge.",
          {{"Remove Field", kGoOn}, {"Cancel", kCancel}}}},
    };
    return looks;
}

}  // namespace

bool IsWordDialog(const op::Shown& q) {
    return q.kind == "WordOpenDataSource" || q.kind == "WordQueryOptions" || Looks().count(q.kind) > 0;
}

op::Answer AskWordDialog(const op::Shown& q) {
    if (q.kind == "WordOpenDataSource") return OpenDataSource(q);
    if (q.kind == "WordQueryOptions") return QueryOptionsDialog(q);
    const Look& look = Looks().at(q.kind);
    WordDialog dialog(ToQString(*look.title ? std::string(look.title) : q.title), Arg(look.text, q.text),
                      look.buttons);
    dialog.AnswerWhenPreviewCloses(look.previewClosed);
    return Ask(dialog);
}

}  // namespace present
