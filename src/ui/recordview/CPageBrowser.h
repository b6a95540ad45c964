#pragma once

#include <QHash>
#include <QImage>
#include <QString>
#include <QTextBrowser>

class CImageFetcher;

// The page display of the record view: a QTextBrowser that shows complete pages and fetches
// nothing by itself except the pages' images, through a CImageFetcher. A page shows at once;
// an image from the web is filled in when it arrives, and an image that cannot be shown (missing,
// failed, refused, no picture) is replaced by its name and address as text. While image
// shrinking is on, images wider than the display are shown at the display's width, also after
// every resize. Style sheets and other resources are never loaded.
class CPageBrowser : public QTextBrowser {
    Q_OBJECT
public:
    explicit CPageBrowser(QWidget* parent = nullptr);
    ~CPageBrowser() override;

    // Shows a complete page and starts fetching its images; with `shrinkImages`, wide images are
    // shown at the display's width.
    void SetPage(const QString& html, bool shrinkImages);
    bool ImageShrink() const { return m_shrink; }

    CImageFetcher& Fetcher() const { return *m_fetcher; }

    QVariant loadResource(int type, const QUrl& name) override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    // Brings the page's images up to date with what the fetcher knows: asks for each image,
    // puts arrived pictures in at their size and replaces failed ones by text.
    void UpdateImages();
    // The decoded picture of an image that is Ready, or a null image (and the image marked as
    // failed when its bytes are no picture).
    QImage Picture(const QString& src);
    QSizeF ShownSize(const QImage& picture) const;

    CImageFetcher* m_fetcher;
    QHash<QString, QImage> m_pictures;
    bool m_shrink = true;
};
