#include "ui/recordview/CPageBrowser.h"

#include "recordview/CImageFetcher.h"
#include "recordview/PageLineBreaks.h"

#include <QList>
#include <QResizeEvent>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextImageFormat>
#include <QUrl>

namespace {

// Words longer than this get break places, so that the layout stays quick (PageLineBreaks.h).
constexpr int kLongestWord = 200;

// What the display shows of an image still loading: nothing, at no size.
const QImage& Placeholder() {
    static const QImage image = [] {
        QImage transparent(1, 1, QImage::Format_ARGB32);
        transparent.fill(Qt::transparent);
        return transparent;
    }();
    return image;
}

// The address of an image of the page, as the fetcher and the resources know it.
QString ImageAddress(const QTextImageFormat& format) {
    return QUrl(format.name()).toString();
}

} // namespace

CPageBrowser::CPageBrowser(QWidget* parent)
    : QTextBrowser(parent),
      m_fetcher(new CImageFetcher(CImageFetcher::DefaultCacheFolder(), this)) {
    document()->setUndoRedoEnabled(false);
    connect(m_fetcher, &CImageFetcher::Arrived, this, &CPageBrowser::UpdateImages);
    connect(m_fetcher, &CImageFetcher::Failed, this, &CPageBrowser::UpdateImages);
}

CPageBrowser::~CPageBrowser() = default;

void CPageBrowser::SetPage(const QString& html, bool shrinkImages) {
    m_shrink = shrinkImages;
    setHtml(BreakLongWords(html, kLongestWord));
    UpdateImages();
}

QVariant CPageBrowser::loadResource(int type, const QUrl& name) {
    // Only images, and only through the fetcher; a page's style sheets and the like stay away.
    if (type != QTextDocument::ImageResource)
        return QVariant();
    const QImage picture = m_pictures.value(name.toString());
    return picture.isNull() ? Placeholder() : picture;
}

void CPageBrowser::resizeEvent(QResizeEvent* event) {
    QTextBrowser::resizeEvent(event);
    if (m_shrink && !m_pictures.isEmpty() && event->size().width() != event->oldSize().width())
        UpdateImages();
}

QImage CPageBrowser::Picture(const QString& src) {
    const auto found = m_pictures.constFind(src);
    if (found != m_pictures.constEnd())
        return found.value();
    const QImage picture = QImage::fromData(m_fetcher->Bytes(src));
    if (picture.isNull())
        m_fetcher->MarkFailed(src, QStringLiteral("not a picture"));
    else
        m_pictures.insert(src, picture);
    return picture;
}

QSizeF CPageBrowser::ShownSize(const QImage& picture) const {
    const QSizeF natural = picture.deviceIndependentSize();
    // The room of a line: the display's inside less a vertical scroll bar and the page's margins.
    // The scroll bar counts whether it shows or not, so that a shrunk image's size does not
    // depend on the page's length (which depends on the image's size).
    const qreal room = contentsRect().width() - verticalScrollBar()->sizeHint().width() -
                       2 * document()->documentMargin();
    if (!m_shrink || natural.width() <= room || room < 16)
        return natural;
    return QSizeF(room, natural.height() * room / natural.width());
}

void CPageBrowser::UpdateImages() {
    QTextDocument* doc = document();
    struct Image {
        int position;
        QTextImageFormat format;
    };
    QList<Image> images;
    for (QTextBlock block = doc->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.charFormat().isImageFormat())
                continue;
            // One image object per character of the fragment.
            for (int i = 0; i < fragment.length(); ++i)
                images.append({fragment.position() + i, fragment.charFormat().toImageFormat()});
        }
    }
    // From the end, so that replacing an image by text leaves the earlier positions in place.
    for (auto it = images.crbegin(); it != images.crend(); ++it) {
        const QString src = ImageAddress(it->format);
        CImageFetcher::State state = m_fetcher->Request(src);
        QImage picture;
        if (state == CImageFetcher::State::Ready) {
            picture = Picture(src);
            if (picture.isNull())
                state = CImageFetcher::State::Failed;
        }
        QTextCursor cursor(doc);
        cursor.setPosition(it->position);
        cursor.setPosition(it->position + 1, QTextCursor::KeepAnchor);
        if (state == CImageFetcher::State::Failed) {
            QTextCharFormat text;
            text.setForeground(QColor(0x60, 0x60, 0x60));
            cursor.insertText(CImageFetcher::FallbackText(src, m_fetcher->FailureReason(src)),
                              text);
            continue;
        }
        QTextImageFormat format = it->format;
        if (state == CImageFetcher::State::Loading) {
            format.setWidth(0);
            format.setHeight(0);
        } else {
            const QVariant shown = doc->resource(QTextDocument::ImageResource, QUrl(src));
            if (shown.value<QImage>().cacheKey() != picture.cacheKey())
                doc->addResource(QTextDocument::ImageResource, QUrl(src), picture);
            const QSizeF size = ShownSize(picture);
            format.setWidth(size.width());
            format.setHeight(size.height());
        }
        if (format != it->format)
            cursor.setCharFormat(format);
    }
}
