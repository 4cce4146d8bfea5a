/*
 * Builds the house ad objects once and then copies the state of an AdsSession onto them at each
 * refresh. Awake creates two canvases and the banner, interstitial and video panels under them,
 * all hidden, so it has to run before Refresh, which uses those pointers unchecked. Refresh pulls
 * texts, countdowns and progress from the session, fills a panel and then sets its visibility.
 * Input goes the other way: the buttons call the static HouseAds functions, and the view changes
 * only when a later refresh reads the result.
 */
#include "engine/ads/HouseAdsView.h"

#include <cmath>
#include <string>

#include "engine/ads/AdDemoBoard.h"
#include "engine/ads/AdsSession.h"
#include "engine/ads/HouseAds.h"
#include "engine/core/GameObject.h"
#include "engine/render/Fonts.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UI.h"

namespace eng {

namespace {

// The full-window ads: above every canvas of the application.
constexpr int SORTING_ORDER = 30000;
// Of the banner's height, what each of its two lines may take.
constexpr float HEADLINE_SHARE = 0.36f;
// With a strip 100 units high, the headline starts from size 36 and the body from 26, before any
// shrinking to the width.
constexpr float BODY_SHARE = 0.26f;
// Room left beside a fitted line for the font's rounding at the drawn size.
constexpr float LINE_FIT = 0.96f;
constexpr float CLOSE_SIZE = 88;
constexpr float CLOSE_MARGIN = 16;
const char* const CLOSE_MARK = "\u00d7";
// CloseButtonScreenPoint computes from these same constants, so moving or resizing the card moves
// the reported point with it.
const Vector2 CARD_SIZE{600, 640};
const Vector2 CARD_POS{0, 40};
constexpr float HEADLINE_SIZE = 56;
constexpr float HEADLINE_WIDTH = 540;
const Vector2 BAR_SIZE{520, 26};
// The video's card: its line moves up to make room for the moving board below it.
const Vector2 VIDEO_BODY_POS{0, 10};
const Vector2 VIDEO_BODY_SIZE{520, 100};
// Relative to the card's centre the board spans -300 to -50, inside the lower edge at -320 and
// just below the video's text box, which ends at -40.
const Vector2 DEMO_POS{0, -175};
constexpr float DEMO_SIDE = 250;
constexpr int DEMO_DEFAULT_SIZE = 8;

const Color BANNER_COLOR = Color::FromBytes(24, 30, 52, 255);
const Color CARD_COLOR = Color::FromBytes(36, 44, 78, 255);
const Color HEADLINE_COLOR = Color::FromBytes(255, 214, 102, 255);
const Color BAR_BACK_COLOR = Color::FromBytes(70, 70, 80, 255);
const Color BAR_FILL_COLOR = Color::FromBytes(255, 196, 64, 255);
const Color CLOSE_COLOR = Color::FromBytes(255, 255, 255, 60);

// Sets the whole layout of a rect in one call. Where the two anchors coincide, size is the actual
// size; where they differ, it is added to the span between them, so zero means filling that span
// exactly.
RectTransform* Place(GameObject* go, Vector2 anchorMin, Vector2 anchorMax, Vector2 pivot, Vector2 pos,
                     Vector2 size) {
    RectTransform* rt = UI::RectOf(go);
    rt->SetAnchors(anchorMin, anchorMax);
    rt->pivot = pivot;
    rt->anchoredPosition = pos;
    rt->sizeDelta = size;
    return rt;
}

Text* AddText(Transform* parent, const char* name, float size, Vector2 pos, Vector2 box, Color color) {
    GameObject* go = UI::CreateObject(name, parent);
    Place(go, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, pos, box);
    Text* text = go->AddComponent<Text>("", size);
    text->wrap = true;
    text->SetColor(color);
    return text;
}

// A line of the banner between two heights given as fractions of the strip.
Text* AddBannerLine(GameObject* banner, float bottom, float top) {
    GameObject* go = UI::CreateObject("Line", banner->transform());
    Place(go, {0.04f, bottom}, {0.96f, top}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    Text* text = go->AddComponent<Text>("", 20);
    text->alignment = TextAnchor::MiddleLeft;
    return text;
}

// Refreshes call this repeatedly, so an object already in the wanted state is left alone. A null
// object is ignored.
void Show(GameObject* go, bool visible) {
    if (go && go->activeSelf() != visible) go->SetActive(visible);
}

// Serves the two full-window panels. The headline's size must be worked out before SetText,
// because the comparison with the old text is what tells that a new measurement is needed.
void Fill(HouseAdsView::Panel& panel, const AdCreative& creative) {
    if (panel.headline->text() != creative.headline && panel.headlineSize > 0)
        panel.headline->fontSize =
            HouseAdsView::FittingSize(creative.headline, panel.headlineSize, panel.headlineWidth);
    panel.headline->SetText(creative.headline);
    panel.body->SetText(creative.body);
}

}  // namespace

// Scales the size down in proportion to the overshoot. At size 56 and width 540, a text measuring
// 600 gives 56 * 540 / 600 = 50.4, floored to 50; one measuring 540 or less keeps 56. Shrinking
// stops at 8.
float HouseAdsView::FittingSize(const std::string& text, float size, float width) {
    if (text.empty() || size <= 0) return size;
    // Text widths grow with the font size, so one measure at the full size tells the fit.
    const Vector2 measured = Fonts::Measure(TextKey{text, static_cast<int>(size), true});
    // The second test also keeps a zero measurement out of the division below.
    if (measured.x <= width || measured.x <= 0) return size;
    return std::max(8.0f, std::floor(size * width / measured.x));
}

void HouseAdsView::Awake() {
    GameObject* go = UI::CreateObject("HouseAdsCanvas", transform());
    canvas_ = go->AddComponent<Canvas>();
    canvas_->sortingOrder = SORTING_ORDER;
    GameObject* strip = UI::CreateObject("HouseAdsBannerCanvas", transform());
    bannerCanvas_ = strip->AddComponent<Canvas>();
    bannerCanvas_->sortingOrder = HouseAds::BannerSortingOrder();
    BuildBanner();
    BuildInterstitial();
    BuildVideo();
    // Panels start hidden, and the first Refresh with an ad to draw reveals them.
    Clear();
}

void HouseAdsView::BuildBanner() {
    GameObject* go = UI::CreateObject("Banner", bannerCanvas_->transform());
    // Anchored along the whole bottom edge with zero height; RefreshBanner supplies the height
    // later.
    Place(go, {0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, 0});
    go->AddComponent<Image>()->SetColor(BANNER_COLOR);
    go->AddComponent<Button>()->onClick.AddListener([] { HouseAds::ClickBanner(); });
    banner_.root = go;
    banner_.headline = AddBannerLine(go, 0.5f, 1.0f);
    banner_.body = AddBannerLine(go, 0.0f, 0.5f);
    banner_.headline->SetColor(HEADLINE_COLOR);
}

// Builds what both full-window ads share: a shade over the whole canvas and a clickable card. The
// returned pointers are what the refresh methods write to.
HouseAdsView::Panel HouseAdsView::BuildPanel(const char* name, Color shade) {
    Panel panel;
    panel.root = UI::CreateObject(name, canvas_->transform());
    UI::RectOf(panel.root)->Stretch();
    UI::CreateShade(panel.root->transform(), shade);
    GameObject* card = UI::CreateObject("Card", panel.root->transform());
    Place(card, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, CARD_POS, CARD_SIZE);
    card->AddComponent<Image>()->SetColor(CARD_COLOR);
    card->AddComponent<Button>()->onClick.AddListener([] { HouseAds::ClickShownAd(); });
    AddText(card->transform(), "Tag", 24, {-240, 290}, {80, 36}, Color::White())->SetText("Ad");
    panel.headline = AddText(card->transform(), "Headline", HEADLINE_SIZE, {0, 120}, {HEADLINE_WIDTH, 160},
                             HEADLINE_COLOR);
    // FittingSize measures the text as a single row, so the headline must not wrap.
    panel.headline->wrap = false;
    panel.headlineSize = HEADLINE_SIZE;
    panel.headlineWidth = HEADLINE_WIDTH;
    panel.body = AddText(card->transform(), "Body", 34, {0, -60}, {520, 180}, Color::White());
    panel.closeMark = AddCloseButton(card);
    return panel;
}

// The close button works once the ad's count has run out; until then it shows the count.
Text* HouseAdsView::AddCloseButton(GameObject* card) {
    GameObject* go = UI::CreateObject("Close", card->transform());
    Place(go, {1, 1}, {1, 1}, {1, 1}, {-CLOSE_MARGIN, -CLOSE_MARGIN}, {CLOSE_SIZE, CLOSE_SIZE});
    go->AddComponent<Image>()->SetColor(CLOSE_COLOR);
    // The session is looked up at the moment of the click, not captured, so the handler holds no
    // pointer to it. Clicks before the count ends do nothing.
    go->AddComponent<Button>()->onClick.AddListener([] {
        const AdsSession* s = HouseAds::Session();
        if (s && s->CloseSecondsLeft() <= 0) HouseAds::CloseShownAd();
    });
    GameObject* mark = UI::CreateObject("Mark", go->transform());
    UI::RectOf(mark)->Stretch();
    return mark->AddComponent<Text>(CLOSE_MARK, CLOSE_SIZE * 0.7f);
}

// Uses the same limit as the click handler, so the number gives way to the cross exactly when
// closing starts to work. With 2.3 seconds left it shows 3, with 0.4 it shows 1. Text and font
// size are touched only when the mark changes.
void HouseAdsView::RefreshClose(Panel& panel, const AdsSession& session) {
    const double left = session.CloseSecondsLeft();
    const std::string mark = left > 0 ? std::to_string(static_cast<int>(std::ceil(left))) : CLOSE_MARK;
    if (panel.closeMark->text() != mark) {
        panel.closeMark->fontSize = CLOSE_SIZE * (left > 0 ? 0.5f : 0.7f);
        panel.closeMark->SetText(mark);
    }
}

void HouseAdsView::BuildInterstitial() {
    interstitial_ = BuildPanel("Interstitial", {0, 0, 0, 0.85f});
}

void HouseAdsView::BuildVideo() {
    video_ = BuildPanel("RewardedVideo", Color::Black());
    Place(video_.body->gameObject(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, VIDEO_BODY_POS,
          VIDEO_BODY_SIZE);
    video_.body->fontSize = 30;
    // The name must match the one BuildPanel gives the card. Without a match the board hangs from
    // the panel's root and is placed from the window's centre.
    Transform* card = video_.root->transform()->Find("Card");
    GameObject* demo = UI::CreateObject("Demo", card ? card : video_.root->transform());
    Place(demo, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, DEMO_POS, {DEMO_SIDE, DEMO_SIDE});
    demo_ = demo->AddComponent<AdDemoBoard>();
    GameObject* back = UI::CreateObject("Progress", video_.root->transform());
    // Placed from the panel's centre, not the card's: the bar sits at -340, while the card, raised
    // by 40, ends at -280.
    Place(back, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -CARD_SIZE.y / 2 - 20}, BAR_SIZE);
    back->AddComponent<Image>()->SetColor(BAR_BACK_COLOR);
    GameObject* fill = UI::CreateObject("Fill", back->transform());
    UI::RectOf(fill)->Stretch();
    progressFill_ = fill->AddComponent<Image>();
    progressFill_->SetColor(BAR_FILL_COLOR);
    progressFill_->type = Image::Type::Filled;
    progressFill_->fillMethod = Image::FillMethod::Horizontal;
    countdown_ = AddText(video_.root->transform(), "Countdown", 30, {0, -CARD_SIZE.y / 2 - 70}, {520, 50},
                         Color::White());
}

void HouseAdsView::Clear() {
    Show(banner_.root, false);
    Show(interstitial_.root, false);
    Show(video_.root, false);
}

// Shown() holds one value, so at most one of the two overlays is visible. Content is written
// before the panel is shown, so it does not appear with the previous ad's text.
void HouseAdsView::Refresh(const AdsSession& session) {
    RefreshBanner(session);
    const bool interstitial = session.Shown() == ShownAd::Interstitial;
    if (interstitial) {
        Fill(interstitial_, session.ShownCreative());
        RefreshClose(interstitial_, session);
    }
    Show(interstitial_.root, interstitial);
    RefreshVideo(session);
}

void HouseAdsView::RefreshBanner(const AdsSession& session) {
    // Read again at each refresh, so an order the application changes later takes effect.
    bannerCanvas_->sortingOrder = HouseAds::BannerSortingOrder();
    const bool visible = session.IsBannerVisible();
    if (visible) {
        // Dividing by the scale factor turns pixels into canvas units: 150 pixels at a factor of
        // 1.5 make a strip of 100.
        const float height = HouseAds::BannerHeight() / bannerCanvas_->ScaleFactor();
        UI::RectOf(banner_.root)->sizeDelta = {0, height};
        const AdCreative& creative = session.BannerCreative();
        banner_.headline->SetText(creative.headline);
        banner_.body->SetText(creative.body);
        // Fitting comes after SetText because it measures the text the line holds now.
        FitBannerLine(banner_.headline, height * HEADLINE_SHARE, headlineFit_);
        FitBannerLine(banner_.body, height * BODY_SHARE, bodyFit_);
    }
    Show(banner_.root, visible);
}

// A line keeps one row at every window size: its size shrinks until the text fits the
// line's width. Measured again only when the text or the room changes.
void HouseAdsView::FitBannerLine(Text* line, float size, LineFit& fit) {
    const float width = UI::RectOf(line->gameObject())->Size().x * LINE_FIT;
    if (fit.text == line->text() && fit.size == size && fit.width == width) return;
    fit = {line->text(), size, width};
    line->fontSize = FittingSize(line->text(), size, width);
}

void HouseAdsView::RefreshVideo(const AdsSession& session) {
    const bool playing = session.Shown() == ShownAd::RewardedVideo;
    if (playing) {
        Fill(video_, session.ShownCreative());
        RefreshClose(video_, session);
        // An ad without a positive board size gets the default of 8.
        const int n = session.ShownCreative().demoBoardSize > 0 ? session.ShownCreative().demoBoardSize
                                                                : DEMO_DEFAULT_SIZE;
        // The board is rebuilt only when its size differs, then driven by the ad's own elapsed
        // seconds.
        if (demo_->size() != n) demo_->Build(n, DEMO_SIDE);
        demo_->Show(session.ShownSeconds());
        progressFill_->SetFillAmount(session.VideoProgress());
        // Rounded up, so 4.2 seconds read as 5 and 0 appears only when no time is left.
        const int left = static_cast<int>(std::ceil(session.VideoSecondsLeft()));
        countdown_->SetText("Reward in " + std::to_string(left) + " s");
    }
    Show(video_.root, playing);
}

// Repeats the layout by arithmetic: the button's centre lies 16 + 44 = 60 units in from the card's
// top right corner, which is 240 right of and 300 above the column's centre. The scale factor then
// turns units into pixels.
Vector2 HouseAdsView::CloseButtonScreenPoint() const {
    const float s = canvas_->ScaleFactor();
    const LocalRect column = canvas_->ColumnRect();
    const float inset = CLOSE_MARGIN + CLOSE_SIZE / 2;
    const float cardRight = (column.x0 + column.x1) / 2 + CARD_POS.x + CARD_SIZE.x / 2;
    const float cardTop = (column.y0 + column.y1) / 2 + CARD_POS.y + CARD_SIZE.y / 2;
    return {(cardRight - inset) * s, (cardTop - inset) * s};
}

}  // namespace eng
