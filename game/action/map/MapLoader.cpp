#include "foundation/excp/Exception.h"
#include "foundation/string/Parse.h"
#include "foundation/string/StringTokenizer.h"
#include "foundation/util/LMessageBox.h"
#include "framework/cache/TextureCache.h"
#include "game/action/map/LineFile.h"
#include "game/action/map/Map.h"
#include "game/action/map/MapPictures.h"

#include <cstdint>
#include <memory>

namespace suiryo::action::map {

using llib::LString;
using llib::excp::IllegalArgumentException;
using llib::excp::NoSuchElementException;
using llib::util::LMessageBox;
using llib::util::parseInt;
using llib::util::StringTokenizer;

namespace {

// The layer kinds in the order a layer line's kind is tested against them.
enum class Kind { Asiba, Enemy, MoveEvent, BackFront, BackBack, FrontFront, FrontBack, Unknown };

Kind kindOf(const LString& name) {
    static constexpr struct {
        const char16_t* word;
        Kind kind;
    } kKinds[] = {
        {u"asiba", Kind::Asiba},          {u"enemy", Kind::Enemy},
        {u"move_event", Kind::MoveEvent}, {u"back-front", Kind::BackFront},
        {u"back-back", Kind::BackBack},   {u"front-front", Kind::FrontFront},
        {u"front-back", Kind::FrontBack},
    };
    for (const auto& k : kKinds) {
        if (name.indexOf(k.word) >= 0) {
            return k.kind;
        }
    }
    return Kind::Unknown;
}

bool isDrawable(Kind kind) {
    return kind == Kind::BackFront || kind == Kind::BackBack || kind == Kind::FrontFront ||
           kind == Kind::FrontBack;
}

// A picture cell number as the picture layers store it: the file counts 16
// to a sheet row, the chip sheets hold 8 (C division and remainder).
std::int32_t drawableValue(std::int32_t v) {
    return (v / 16) * 8 + (v % 16);
}

std::int32_t nextInt(StringTokenizer& tokens) {
    return parseInt(tokens.nextToken());
}

LString withPath(const char16_t* text, const LString& path) {
    LString message(text);
    return message.append(path);
}

} // namespace

// Reads one map into a Map; the map's fields are set as reading goes.
class Map::Loader {
public:
    Loader(Map& map, llib::io::FileReader& reader, const LString& path, MapPictures& pictures)
        : map(map), reader(reader), path(path), pictures(pictures) {}

    void run() {
        readHeader();
        while (!reader.isEOF()) {
            const LString line = nextLine();
            try {
                handle(line);
            } catch (const NoSuchElementException&) {
                LMessageBox::alert(lastLine);
                LString id(u"MapID = ");
                LMessageBox::alert(id.append(map.id));
            }
        }
        reader.close();
        finish();
    }

private:
    LString nextLine() {
        ++lineNumber;
        try {
            lastLine = reader.readLine().value_or(LString());
        } catch (const llib::excp::IOException& e) {
            throw llib::excp::IOException(unreadableLine(e));
        } catch (const llib::excp::EOFException& e) {
            throw llib::excp::EOFException(unreadableLine(e));
        }
        return lastLine;
    }

    // A line the reader refuses (a text line over 1023 units or with bytes
    // outside the code page, a cut record) ends the load; the message names
    // the map and the line, which the reader's own does not.
    LString unreadableLine(const llib::excp::Exception& e) const {
        LString text(e.getMessage());
        text.append(u"\n：").append(path).append(u"（").append(lineNumber).append(u"行目）");
        return text;
    }

    void readHeader() {
        StringTokenizer tokens(nextLine(), u",");
        const std::int32_t columns = nextInt(tokens);
        const std::int32_t rows = nextInt(tokens);
        const std::int32_t blockWidth = nextInt(tokens);
        const std::int32_t blockHeight = nextInt(tokens);
        (void)nextInt(tokens);
        const std::int32_t extra = nextInt(tokens);
        // Sizes come from outside: refuse what would divide by zero, ask for
        // an absurd allocation or overflow a pixel size before anything is
        // made.
        const std::int64_t cells = std::int64_t{columns} * rows;
        const std::int64_t width = std::int64_t{columns} * blockWidth;
        const std::int64_t height = std::int64_t{rows} * blockHeight;
        if (columns < 1 || rows < 1 || cells > kMaxCells || blockWidth < 1 || blockHeight < 1 ||
            blockWidth > kMaxBlockSize || blockHeight > kMaxBlockSize || width > kMaxPixels ||
            height > kMaxPixels) {
            throw IllegalArgumentException(withPath(u"マップの大きさが不正です。：", path));
        }
        map.columns = columns;
        map.rows = rows;
        map.blockWidth = blockWidth;
        map.blockHeight = blockHeight;
        map.extraValue = extra;
        map.pixelWidth = static_cast<std::int32_t>(width);
        map.pixelHeight = static_cast<std::int32_t>(height);
    }

    void handle(const LString& line) {
        if (line.indexOf(u"ID") >= 0) {
            StringTokenizer tokens(line, u":");
            tokens.nextToken();
            map.id = nextInt(tokens);
        } else if (line.indexOf(u"background") >= 0) {
            StringTokenizer tokens(line, u":");
            tokens.nextToken();
            map.background = pictures.background(tokens.nextToken());
        } else if (line.indexOf(u"layer") >= 0) {
            readLayer(line);
        }
    }

    void readLayer(const LString& line) {
        StringTokenizer tokens(line, u":,");
        tokens.nextToken();
        const Kind kind = kindOf(tokens.nextToken());
        const std::int32_t chipCount = nextInt(tokens);
        const LString chipPath = tokens.nextToken();
        if (kind == Kind::Unknown) {
            // A kind the game does not know: its cell lines are passed over
            // so that they end up in no layer, and its picture is not read.
            for (std::int32_t row = 0; row < map.rows; ++row) {
                nextLine();
            }
            return;
        }
        auto layer = std::make_unique<MapLayer>(isDrawable(kind), map.viewWidth, map.viewHeight,
                                                map.columns, map.rows);
        loadChips(*layer, chipCount, chipPath);
        // The layer takes its place before its cells are read: a short cell
        // line keeps what was read so far (the rest stays 0).
        MapLayer& cells = *layer;
        slot(kind) = std::move(layer);
        for (std::int32_t row = 0; row < map.rows; ++row) {
            StringTokenizer values(nextLine(), u",");
            for (std::int32_t column = 0; column < map.columns; ++column) {
                const std::int32_t v = nextInt(values);
                cells.setCell(column, row, cells.drawable ? drawableValue(v) : v);
            }
        }
    }

    void loadChips(MapLayer& layer, std::int32_t chipCount, const LString& chipPath) {
        try {
            layer.loadChips(pictures, map.blockWidth, map.blockHeight, chipCount, chipPath);
        } catch (const IllegalArgumentException&) {
            // The picture holds no whole block: say which picture of which map.
            LString text(u"チップ画像が1ブロックより小さいです。：");
            text.append(chipPath).append(u"（").append(path).append(u"）");
            throw IllegalArgumentException(text);
        }
    }

    std::unique_ptr<MapLayer>& slot(Kind kind) {
        switch (kind) {
        case Kind::Asiba:
            return map.asibaLayer;
        case Kind::Enemy:
            return map.enemyLayer;
        case Kind::MoveEvent:
            return map.moveEventLayer;
        case Kind::BackBack:
            return map.backBackLayer;
        case Kind::BackFront:
            return map.backFrontLayer;
        case Kind::FrontBack:
            return map.frontBackLayer;
        default:
            return map.frontFrontLayer;
        }
    }

    // Enemy kinds are 1 to 7. Any other value would fail at every entry of
    // the map, half-way through a transition; it is reported once here and
    // read as no enemy.
    void checkEnemies() {
        MapLayer& layer = *map.enemyLayer;
        bool reported = false;
        for (std::int32_t& cell : layer.cells) {
            if (cell >= 0 && cell <= 7) {
                continue;
            }
            if (!reported) {
                LString text(u"不正な敵IDが指定されました。：");
                text.append(cell).append(u"（").append(path).append(u"）");
                LMessageBox::alert(text);
                reported = true;
            }
            cell = 0;
        }
    }

    void finish() {
        if (!map.asibaLayer || !map.enemyLayer || !map.moveEventLayer) {
            throw IllegalArgumentException(
                withPath(u"マップに足場・敵・移動イベントのレイヤーがありません。：", path));
        }
        checkEnemies();
        map.layers = {map.asibaLayer.get(),     map.enemyLayer.get(),     map.moveEventLayer.get(),
                      map.backBackLayer.get(),  map.backFrontLayer.get(), map.frontBackLayer.get(),
                      map.frontFrontLayer.get()};
        map.frontLayers = {map.frontBackLayer.get(), map.frontFrontLayer.get()};
        map.backLayers = {map.backBackLayer.get(), map.backFrontLayer.get()};
    }

    Map& map;
    llib::io::FileReader& reader;
    const LString& path;
    MapPictures& pictures;
    LString lastLine;
    std::int32_t lineNumber = 0;
};

void Map::load(const LString& path, platform::gfx::Device* device,
               llib::dxt::material::TextureCache* cache) {
    const std::unique_ptr<llib::io::FileReader> reader = openLineFile(path);
    if (cache == nullptr) {
        if (!ownPictures) {
            ownPictures = std::make_unique<llib::dxt::material::TextureCache>();
        }
        cache = ownPictures.get();
    }
    MapPictures pictures(device, *cache);
    read(*reader, path, pictures);
}

void Map::read(llib::io::FileReader& reader, const LString& path, MapPictures& pictures) {
    Loader(*this, reader, path, pictures).run();
}

} // namespace suiryo::action::map
