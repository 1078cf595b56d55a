/*
 * Turns shape descriptions into RGBA pixel sprites and keeps them by name. On the first lookup in
 * an empty library, the content folder's JSON files are parsed into descriptions, rasterised and
 * stored; sprites made by code join the same map. Rasterising works part by part on a float
 * canvas: signed distances, negative inside, become edge coverage, colours are blended in part
 * order, and the result is packed to bytes at the end. Ids come from one shared counter, so a
 * sprite rasterised again gets a new id and never shares a cached texture with the old one.
 */
#include "platform/render/sprite.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <glm/geometric.hpp>
#include <glm/glm.hpp>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/files.h"
#include "platform/log.h"

#ifndef GC_CONTENT_SOURCE_DIR
// Used when the build does not define the path; being relative, it is resolved against the working
// directory.
#define GC_CONTENT_SOURCE_DIR "content"
#endif

namespace platform {
namespace {

// Starts at 1 because id 0 means that no id has been given yet (see SpriteLibrary::add). Atomic,
// so sprites made on different threads cannot get the same id.
std::atomic<std::uint64_t> nextSpriteId{1};

// Measures from an inner rectangle shrunk by r on each side, then subtracts r, which rounds the
// corners. With half (10, 5), r 2 and a point 12 to the right of the centre, q is (4, -3), so the
// result is 4 + 0 - 2 = 2, the gap to the side at 10.
float sdRoundRect(glm::vec2 p, glm::vec2 centre, glm::vec2 half, float r) {
    // A radius above half the shorter side would make the inner rectangle negative; capped, the
    // shape becomes a capsule or a circle.
    r = std::min(r, std::min(half.x, half.y));
    const glm::vec2 q = glm::abs(p - centre) - (half - glm::vec2(r));
    return glm::length(glm::max(q, glm::vec2(0))) + std::min(std::max(q.x, q.y), 0.0f) - r;
}

float sdSegment(glm::vec2 p, glm::vec2 a, glm::vec2 b) {
    const glm::vec2 pa = p - a, ba = b - a;
    const float len2 = glm::dot(ba, ba);
    // h is the nearest point's place along the segment, 0 at a and 1 at b. A segment of no length
    // keeps h at 0, so a line whose ends coincide is drawn as a round dot instead of dividing by
    // zero.
    const float h = len2 > 0 ? std::clamp(glm::dot(pa, ba) / len2, 0.0f, 1.0f) : 0.0f;
    return glm::length(pa - ba * h);
}

// Keeps the smallest squared distance to an edge and takes one root at the end. The sign starts
// positive (outside) and flips at each edge that a horizontal ray from p crosses, so the points
// may run in either direction.
float sdPolygon(glm::vec2 p, const std::vector<glm::vec2>& v) {
    const std::size_t n = v.size();
    // Too few points to enclose anything: a huge distance gives no coverage, so nothing is drawn.
    if (n < 3) return 1e9f;
    float d = glm::dot(p - v[0], p - v[0]);
    float s = 1;
    for (std::size_t i = 0, j = n - 1; i < n; j = i, ++i) {
        const glm::vec2 e = v[j] - v[i];
        const glm::vec2 w = p - v[i];
        const float len2 = glm::dot(e, e);
        const glm::vec2 b =
            w - e * (len2 > 0 ? std::clamp(glm::dot(w, e) / len2, 0.0f, 1.0f) : 0.0f);
        d = std::min(d, glm::dot(b, b));
        // The y test includes one end of an edge and leaves out the other, so a ray passing
        // exactly through a corner counts it once and not twice. Using <= on both sides would flip
        // the sign wrongly there.
        const bool c1 = p.y >= v[i].y, c2 = p.y<v[j].y, c3 = e.x * w.y> e.y * w.x;
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
    }
    return s * std::sqrt(d);
}

// Distance in pixels from p to the part's edge, negative inside. drawTile relies on it changing by
// no more than one per pixel moved; a new kind of part must keep to that or whole tiles will be
// misjudged.
float signedDistance(const ShapePart& part, glm::vec2 p) {
    switch (part.kind) {
        case ShapePart::Kind::Rect:
            return sdRoundRect(p, part.a + part.b * 0.5f, part.b * 0.5f, part.radius);
        case ShapePart::Kind::Circle:
            return glm::length(p - part.a) - part.b.x;
        case ShapePart::Kind::Polygon:
            return sdPolygon(p, part.points);
        case ShapePart::Kind::Line:
            return sdSegment(p, part.a, part.b) - part.radius;
    }
    return 1e9f;
}

// The part's box without its outline. It limits the pixels visited and also sets where gradients
// start and end, so widening it would shift the colours.
void bounds(const ShapePart& part, glm::vec2& lo, glm::vec2& hi) {
    switch (part.kind) {
        case ShapePart::Kind::Rect:
            lo = part.a;
            hi = part.a + part.b;
            return;
        case ShapePart::Kind::Circle:
            lo = part.a - part.b;
            hi = part.a + part.b;
            return;
        case ShapePart::Kind::Line:
            lo = glm::min(part.a, part.b) - glm::vec2(part.radius);
            hi = glm::max(part.a, part.b) + glm::vec2(part.radius);
            return;
        case ShapePart::Kind::Polygon:
            // Starts inverted so that the first point sets both corners. With no points it stays
            // inverted, and rasterise then finds no tiles to draw.
            lo = glm::vec2(1e9f);
            hi = glm::vec2(-1e9f);
            for (glm::vec2 q : part.points) {
                lo = glm::min(lo, q);
                hi = glm::max(hi, q);
            }
            return;
    }
}

glm::vec4 fillColour(const ShapePart& part, glm::vec2 p, glm::vec2 lo, glm::vec2 hi) {
    if (part.gradient.empty()) return part.fill;
    float t = 0;
    // Keeps the divisions below away from zero for a part with no width or height.
    const glm::vec2 size = glm::max(hi - lo, glm::vec2(1e-3f));
    if (part.gradient == "horizontal") {
        t = (p.x - lo.x) / size.x;
    } else if (part.gradient == "radial") {
        // Reaches the end colour at half the longer side: for a 40 by 20 part, t is 1 at 20 pixels
        // from the centre. Corners farther out are clamped.
        t = glm::length(p - (lo + hi) * 0.5f) / (std::max(size.x, size.y) * 0.5f);
    } else {
        // Any direction other than the two above is treated as vertical.
        t = (p.y - lo.y) / size.y;
    }
    t = std::clamp(t, 0.0f, 1.0f);
    return part.fill + (part.gradientTo - part.fill) * t;
}

// Source-over onto a non-premultiplied pixel.
void blend(glm::vec4& dst, glm::vec4 src, float coverage) {
    const float a = src.a * coverage;
    if (a <= 0) return;
    // Over a transparent pixel outA equals a and the colour comes out as the source's own, so soft
    // edges do not darken. Half-covered white over opaque black gives grey 0.5 with alpha 1.
    const float outA = a + dst.a * (1 - a);
    const glm::vec3 rgb = (glm::vec3(src) * a + glm::vec3(dst) * dst.a * (1 - a)) / outA;
    dst = {rgb, outA};
}

std::uint32_t pack(glm::vec4 c) {
    auto byte = [](float v) {
        return static_cast<std::uint32_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
    };
    // Bytes R, G, B, A in memory (SDL_PIXELFORMAT_RGBA32).
    return byte(c.r) | (byte(c.g) << 8) | (byte(c.b) << 16) | (byte(c.a) << 24);
}

glm::vec2 vec2Of(const nlohmann::json& j) {
    return {j.at(0).get<float>(), j.at(1).get<float>()};
}

// Throws on a malformed colour; parseShapes catches it and rejects the text.
glm::vec4 colourOf(const nlohmann::json& j, const std::string& where) {
    glm::vec4 c;
    if (!j.is_string() || !parseHexColor(j.get<std::string>(), c)) {
        throw std::runtime_error(where + ": colours are \"#RRGGBB\" or \"#RRGGBBAA\"");
    }
    return c;
}

ShapePart partOf(const nlohmann::json& j, const std::string& where) {
    ShapePart part;
    const std::string type = j.at("type").get<std::string>();
    if (type == "rect" || type == "roundrect") {
        part.kind = ShapePart::Kind::Rect;
        const auto& r = j.at("rect");
        part.a = {r.at(0).get<float>(), r.at(1).get<float>()};
        part.b = {r.at(2).get<float>(), r.at(3).get<float>()};
        part.radius = j.value("radius", 0.0f);
    } else if (type == "circle") {
        part.kind = ShapePart::Kind::Circle;
        part.a = vec2Of(j.at("center"));
        const float r = j.at("radius").get<float>();
        // The radius goes into both components so that bounds can subtract and add b as a box; the
        // distance reads only b.x.
        part.b = {r, r};
    } else if (type == "polygon") {
        part.kind = ShapePart::Kind::Polygon;
        for (const auto& q : j.at("points")) part.points.push_back(vec2Of(q));
        if (part.points.size() < 3) throw std::runtime_error(where + ": a polygon needs 3 points");
    } else if (type == "line") {
        part.kind = ShapePart::Kind::Line;
        part.a = vec2Of(j.at("from"));
        part.b = vec2Of(j.at("to"));
        // The description gives the full width and the part keeps half of it: a width of 3 is
        // stored as 1.5.
        part.radius = j.value("width", 1.0f) * 0.5f;
    } else {
        throw std::runtime_error(where + ": unknown part type '" + type + "'");
    }
    if (j.contains("fill")) {
        part.fill = colourOf(j.at("fill"), where);
    } else {
        // A part with only an outline stays hollow. With a gradient but no fill, the gradient
        // starts from the default white; with none of the three, the part is solid white.
        part.filled = j.contains("gradient") || !j.contains("outline");
    }
    if (j.contains("gradient")) {
        const auto& g = j.at("gradient");
        part.gradient = g.value("direction", std::string("vertical"));
        part.gradientTo = colourOf(g.at("to"), where);
    }
    if (j.contains("outline")) {
        const auto& o = j.at("outline");
        part.outline = colourOf(o.at("color"), where);
        part.outlineWidth = o.value("width", 1.0f);
    }
    return part;
}

// Pictures are drawn in square tiles: a tile wholly inside or outside a part's edge (its
// distances are exact, so no pixel of the tile is nearer the edge than the centre's distance
// less the tile's half diagonal) needs no distance per pixel. Large copies of a shape are
// mostly such tiles.
constexpr int kTile = 8;

enum class Cover { None, Full, Edge };

// The cover of every pixel of a tile whose distances lie in [lo, hi]: clamp(0.5 - d, 0, 1).
Cover coverOf(float lo, float hi) {
    // Coverage falls from 1 at distance -0.5 to 0 at 0.5, a ramp one pixel wide centred on the
    // edge. If even the nearest distance is 0.5 or more, no pixel is touched.
    if (lo >= 0.5f) return Cover::None;
    if (hi <= -0.5f) return Cover::Full;
    return Cover::Edge;
}

// Draws one tile of a part: a single distance at the centre decides whether fill and outline can
// be skipped, applied whole, or need a distance for each pixel.
void drawTile(const ShapePart& part, glm::vec2 lo, glm::vec2 hi, int tx, int ty, int tw, int th,
              int width, std::vector<glm::vec4>& canvas) {
    const glm::vec2 centre{tx + tw * 0.5f, ty + th * 0.5f};
    // From the tile's centre to its farthest pixel centre, hence tw - 1 and not tw. An 8 by 8 tile
    // gives about 4.95, so a centre distance of 6 means empty, -6 means full, and 3 needs the
    // pixels checked.
    const float reach = glm::length(glm::vec2(tw - 1, th - 1) * 0.5f);
    const float dc = signedDistance(part, centre);
    const float dLo = dc - reach, dHi = dc + reach;
    const Cover fill = part.filled ? coverOf(dLo, dHi) : Cover::None;
    // The outline band lies just inside the edge: band = max(d, -width - d).
    Cover outline = Cover::None;
    if (part.outlineWidth > 0) {
        const float w = part.outlineWidth;
        const float bandLo = std::max(dLo, -w - dHi);
        const bool outside = dLo >= 0.5f || dHi <= -w - 0.5f;
        // Full needs the whole range of distances to fit inside the band with half a pixel to
        // spare on each side, so an 8 by 8 tile gets there only with an outline of about 11 pixels
        // or more.
        outline =
            outside ? Cover::None : (dHi <= -0.5f && dLo >= -w + 0.5f ? Cover::Full : Cover::Edge);
        if (outline == Cover::Edge && coverOf(bandLo, bandLo) == Cover::None) outline = Cover::None;
    }
    if (fill == Cover::None && outline == Cover::None) return;
    const bool perPixel = fill == Cover::Edge || outline == Cover::Edge;
    for (int y = ty; y < ty + th; ++y) {
        for (int x = tx; x < tx + tw; ++x) {
            const glm::vec2 p{x + 0.5f, y + 0.5f};
            // Without the per-pixel case both covers are None or Full, and d has no effect on the
            // result.
            const float d = perPixel ? signedDistance(part, p) : dc;
            glm::vec4& dst = canvas[static_cast<std::size_t>(y * width + x)];
            if (fill != Cover::None) {
                const float cover = fill == Cover::Full ? 1.0f : std::clamp(0.5f - d, 0.0f, 1.0f);
                if (cover > 0) blend(dst, fillColour(part, p, lo, hi), cover);
            }
            if (outline != Cover::None) {
                // With an outline of 2, d = -1 gives band -1 and full cover, while d = -3 gives
                // band 1 and none. Blended after the fill, the outline lies on top of it and does
                // not enlarge the shape.
                const float band = std::max(d, -part.outlineWidth - d);
                const float cover =
                    outline == Cover::Full ? 1.0f : std::clamp(0.5f - band, 0.0f, 1.0f);
                if (cover > 0) blend(dst, part.outline, cover);
            }
        }
    }
}

}  // namespace

glm::vec4 Sprite::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return {0, 0, 0, 0};
    const std::uint32_t p = pixels[static_cast<std::size_t>(y * width + x)];
    return glm::vec4(p & 0xff, (p >> 8) & 0xff, (p >> 16) & 0xff, (p >> 24) & 0xff) / 255.0f;
}

bool parseHexColor(std::string_view text, glm::vec4& out) {
    if (text.size() != 7 && text.size() != 9) return false;
    if (text[0] != '#') return false;
    unsigned channels[4] = {0, 0, 0, 255};
    // Each pass reads the two digits after position i. Seven characters give three passes and
    // leave alpha at 255; nine give four. out is written only once every digit has been accepted.
    for (std::size_t i = 0; i + 1 < text.size(); i += 2) {
        unsigned v = 0;
        for (std::size_t k = 1; k <= 2; ++k) {
            const char ch = text[i + k];
            v <<= 4;
            if (ch >= '0' && ch <= '9') {
                v |= static_cast<unsigned>(ch - '0');
            } else if (ch >= 'a' && ch <= 'f') {
                v |= static_cast<unsigned>(ch - 'a' + 10);
            } else if (ch >= 'A' && ch <= 'F') {
                v |= static_cast<unsigned>(ch - 'A' + 10);
            } else {
                return false;
            }
        }
        channels[i / 2] = v;
    }
    out = glm::vec4(channels[0], channels[1], channels[2], channels[3]) / 255.0f;
    return true;
}

std::shared_ptr<Sprite> rasterise(const ShapeDescription& shape) {
    auto sprite = std::make_shared<Sprite>();
    sprite->name = shape.name;
    sprite->width = std::max(1, shape.width);
    sprite->height = std::max(1, shape.height);
    sprite->pivot = shape.pivot;
    sprite->border = shape.border;
    // worldSize divides by this, so zero or less is replaced.
    sprite->pixelsPerUnit = shape.pixelsPerUnit > 0 ? shape.pixelsPerUnit : 1;
    sprite->id = nextSpriteId++;
    // A copy of the description, kept so the sprite can be drawn again at a larger scale.
    sprite->shape = std::make_shared<const ShapeDescription>(shape);
    std::vector<glm::vec4> canvas(static_cast<std::size_t>(sprite->width * sprite->height),
                                  glm::vec4(0));
    for (const ShapePart& part : shape.parts) {
        glm::vec2 lo{0, 0}, hi{0, 0};
        bounds(part, lo, hi);
        // Room for the outline and for the soft edge pixels just outside the box. Clipping to the
        // picture afterwards lets parts hang over its sides.
        const float margin = part.outlineWidth + 2;
        const int x0 = std::max(0, static_cast<int>(std::floor(lo.x - margin)));
        const int y0 = std::max(0, static_cast<int>(std::floor(lo.y - margin)));
        const int x1 = std::min(sprite->width, static_cast<int>(std::ceil(hi.x + margin)));
        const int y1 = std::min(sprite->height, static_cast<int>(std::ceil(hi.y + margin)));
        for (int ty = y0; ty < y1; ty += kTile) {
            for (int tx = x0; tx < x1; tx += kTile) {
                // The last tile in a row or column takes what remains: 20 pixels split into 8, 8
                // and 4.
                const int tw = std::min(kTile, x1 - tx), th = std::min(kTile, y1 - ty);
                drawTile(part, lo, hi, tx, ty, tw, th, sprite->width, canvas);
            }
        }
    }
    sprite->pixels.resize(canvas.size());
    for (std::size_t i = 0; i < canvas.size(); ++i) sprite->pixels[i] = pack(canvas[i]);
    return sprite;
}

// Shapes are appended as they are completed, so after a failure out still holds those read before
// the bad one; the caller decides whether to use them.
bool parseShapes(std::string_view text, std::vector<ShapeDescription>& out, std::string& error) {
    nlohmann::json doc;
    try {
        doc = nlohmann::json::parse(text.begin(), text.end());
    } catch (const std::exception& e) {
        error = std::string("not valid JSON: ") + e.what();
        return false;
    }
    std::string where = "shapes";
    try {
        for (const auto& s : doc.at("shapes")) {
            ShapeDescription shape;
            shape.name = s.at("name").get<std::string>();
            where = "shape '" + shape.name + "'";
            const auto& size = s.at("size");
            shape.width = size.at(0).get<int>();
            shape.height = size.at(1).get<int>();
            if (shape.width <= 0 || shape.height <= 0 || shape.width > 2048 ||
                shape.height > 2048) {
                throw std::runtime_error(where + ": size must be 1..2048 pixels");
            }
            if (s.contains("pivot")) shape.pivot = vec2Of(s.at("pivot"));
            if (s.contains("border")) {
                const auto& b = s.at("border");
                shape.border = {b.at(0).get<float>(), b.at(1).get<float>(), b.at(2).get<float>(),
                                b.at(3).get<float>()};
            }
            // By default a sprite is one world unit wide, whatever its pixel width.
            shape.pixelsPerUnit = s.value("pixelsPerUnit", static_cast<float>(shape.width));
            if (!(shape.pixelsPerUnit > 0)) throw std::runtime_error(where + ": pixelsPerUnit > 0");
            for (const auto& p : s.at("parts")) shape.parts.push_back(partOf(p, where));
            out.push_back(std::move(shape));
        }
    } catch (const std::exception& e) {
        error = where + ": " + e.what();
        return false;
    }
    return true;
}

SpriteLibrary& SpriteLibrary::instance() {
    static SpriteLibrary library;
    return library;
}

int SpriteLibrary::loadFolder(const std::string& folder) {
    namespace fs = std::filesystem;
    const auto files = files::filesWithExtension(folder, ".json");
    if (!files) {
        Log::warning("no shape folder at " + folder);
        return 0;
    }
    int loaded = 0;
    for (const fs::path& file : *files) {
        std::ifstream in(file);
        std::stringstream buffer;
        buffer << in.rdbuf();
        std::vector<ShapeDescription> shapes;
        std::string error;
        if (!parseShapes(buffer.str(), shapes, error)) {
            Log::error(file.string() + ": " + error);
            // One bad shape drops its whole file, while the other files still load. A file that
            // cannot be read ends up here too, since empty text is not valid JSON.
            continue;
        }
        for (const ShapeDescription& shape : shapes) {
            add(rasterise(shape));
            ++loaded;
        }
    }
    return loaded;
}

void SpriteLibrary::add(std::shared_ptr<Sprite> sprite) {
    if (!sprite) return;
    if (sprite->id == 0) sprite->id = nextSpriteId++;
    // A sprite with the same name is replaced; holders of the old pointer keep the old picture.
    sprites_[sprite->name] = std::move(sprite);
}

std::shared_ptr<const Sprite> SpriteLibrary::get(std::string_view name) {
    // Loads only while the library is empty: if code adds a sprite first, the folder has to be
    // loaded explicitly.
    if (sprites_.empty()) loadFolder(contentDirectory() + "/shapes");
    auto it = sprites_.find(name);
    if (it != sprites_.end()) return it->second;
    if (std::find(warned_.begin(), warned_.end(), name) == warned_.end()) {
        warned_.emplace_back(name);
        Log::warning("unknown sprite '" + std::string(name) + "'");
    }
    return nullptr;
}

// Does not trigger loading, so before the first get or loadFolder it knows only sprites added by
// code.
bool SpriteLibrary::has(std::string_view name) const {
    return sprites_.count(name) != 0;
}

const std::string& contentDirectory() {
    // Worked out on the first call and kept for the rest of the run.
    static const std::string dir = [] {
        namespace fs = std::filesystem;
        if (char* base = SDL_GetBasePath()) {
            const std::string candidate = std::string(base) + "content";
            // SDL hands over ownership of the path, so it is copied into candidate before being
            // freed.
            SDL_free(base);
            std::error_code ec;
            if (fs::is_directory(candidate, ec)) return candidate;
        }
        return std::string(GC_CONTENT_SOURCE_DIR);
    }();
    return dir;
}

}  // namespace platform
