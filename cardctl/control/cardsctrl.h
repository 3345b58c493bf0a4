#pragma once

#include "cardaccessible.h"
#include "cardimagecache.h"

#include "cardctl/server/qvbasectrl.h"

#include "platform/automation/picture.h"
#include "platform/control/server/objectsafety.h"
#include "platform/graphics/maskedblit.h"

#include <array>
#include <cstdint>

namespace qvcards {

// The card control, QvCardDeck: shows one playing card, a face chosen by Suit
// and Value or a back chosen by CardBack (13 being the custom back picture),
// drawn from the card sheet with its corners cut by the card mask. Its
// properties are checked, stored and announced by the setters below; its
// stored form is version 1.0: the extent and stock properties, then
// Autosize, CardBack, Value, Suit, MousePointer, CustomBack and MouseIcon.
class CQvCardsCtrl : public CQvBaseCtrl {
public:
    CQvCardsCtrl();

    platform::HRESULT GetClassID(platform::CLSID* clsid) override;
    platform::HRESULT GetMiscStatus(std::uint32_t* status) override;

    // A new card for the about box to run on (AboutBox).
    platform::ComPtr<CQvBaseCtrl> AboutControl() const override;

protected:
    ~CQvCardsCtrl() override;

    int GetUserTypeNameID() const override;
    platform::HRESULT GetTypeLibrary(platform::ITypeLib** lib) override;
    bool OnWindowMessage(const platform::WindowMessage& message, platform::LRESULT* result) override;
    void DoPropExchange(platform::CPropExchange& px) override;
    void OnResetState() override;
    void OnDraw(QPainter& painter, const QRect& bounds, const QRect& invalid) override;
    std::vector<platform::CLSID> GetPropertyPageIds() override;
    void* GetExtraInterface(const platform::IID& iid) override;

    // Autosize on, the red-checks back (Value 0, CardBack 0, Suit 0) and a
    // new empty custom back picture: what a new card shows.
    virtual void SetCardDefaults();

private:
    friend class CardAccessibility;

    void setAutosize(bool autosize);
    void setCardBack(std::int16_t cardBack);
    void setValue(std::int16_t value);
    void setSuit(std::int16_t suit);
    void setCustomBack(IUnknown* picture);
    platform::Variant getMouseIcon();
    void setMouseIcon(IUnknown* picture);
    void onMousePointerChanged();
    void refreshPointer();
    // SetModifiedFlag, InvalidateControl, then BoundPropertyChanged.
    void announce(platform::DISPID id);
    bool onPaletteMessage(bool foreground, platform::LRESULT* result);
    // The card composed from the art of `artScale` (2 or 3) and brought to
    // `deviceSize`; null when that art cannot be loaded.
    platform::Bitmap composeDenser(int artScale, QSize deviceSize, QRgb corner);

    std::int32_t m_autosize = 1;
    std::int16_t m_cardBack = 0;
    std::int16_t m_cardValue = 0;
    std::int16_t m_cardSuit = 0;
    platform::PictureHolder m_customBack;
    cardimages::SharedSheet m_cardSheet;
    cardimages::SharedMask m_cardMask;
    // The sheets and masks of the denser art, index 0 for scale 2 and 1 for
    // scale 3, each loaded by the first paint that needs it.
    std::array<cardimages::SharedSheet, 2> m_denserSheets;
    std::array<cardimages::SharedMask, 2> m_denserMasks;
    // The last card brought to a density between the art's scales, kept
    // while nothing it was made from changes: its reduction costs more than
    // a paint.
    struct ResampledCard {
        std::int16_t suit = 0, value = 0, cardBack = 0;
        qint64 customBack = 0;
        QRgb corner = 0;
        int artScale = 0;
        QSize size;
        platform::Bitmap bitmap;
    } m_resampled;
    // MousePointer as the host reads and writes it; each accepted or loaded
    // value is copied into m_mousePointer.
    std::int16_t m_pointerSetting = 0;
    platform::ObjectSafety m_objectSafety;
    // Last, so that it leaves the readers' view first.
    CardAccessibility m_accessibility{*this};
};

} // namespace qvcards
