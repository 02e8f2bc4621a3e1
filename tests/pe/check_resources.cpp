// Verifies the resources linked into GlimwickV3.exe (icon, version block, manifest).
// Reads the PE file directly so it runs on the build host without Windows headers.
//
// usage: check_resources <exe> <x86|amd64>
// Prints one line per failed check, then "N passed, M failed"; exit status 1 on failure.

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// Bounds-checked little-endian access: a truncated or corrupt file must produce a
// reported failure, not a crash.
struct View {
    // Points into bytes it does not own; the buffer must outlive every View made from it,
    // sub-views included.
    const std::uint8_t* p = nullptr;
    std::size_t n = 0;

    // Checking off first makes n - off safe, so off + len can never overflow.
    void need(std::size_t off, std::size_t len) const {
        if (off > n || len > n - off) throw std::out_of_range("read past end of data");
    }
    std::uint8_t u8(std::size_t off) const { need(off, 1); return p[off]; }
    // Bytes combined low first, as the PE and resource formats store them.
    std::uint16_t u16(std::size_t off) const { need(off, 2); return std::uint16_t(p[off] | p[off + 1] << 8); }
    // Built from two bounds-checked halves, so a read running past the end still throws.
    std::uint32_t u32(std::size_t off) const { return u16(off) | std::uint32_t(u16(off + 2)) << 16; }
    // Offsets inside the returned view count from its own start.
    View sub(std::size_t off, std::size_t len) const { need(off, len); return {p + off, len}; }
    // The bytes as they are, with no terminator expected.
    std::string_view text() const { return {reinterpret_cast<const char*>(p), n}; }
};

// Tallies checks; only failures print, with their message.
class Report {
public:
    void check(bool ok, const std::string& what) {
        if (ok) { ++passed_; return; }
        ++failed_;
        std::cout << "FAIL: " << what << '\n';
    }
    void equal(const std::string& what, std::uint64_t actual, std::uint64_t expected) {
        std::ostringstream msg;
        msg << what << ": got 0x" << std::hex << actual << ", expected 0x" << expected << std::dec
            << " (" << actual << " vs " << expected << ')';
        // On a pass the bare name is handed on; it is not printed.
        check(actual == expected, actual == expected ? what : msg.str());
    }
    void equal(const std::string& what, std::string_view actual, std::string_view expected) {
        check(actual == expected, what + ": got \"" + std::string(actual) + "\", expected \"" +
                                      std::string(expected) + '"');
    }
    // Exit status 0 only when no check failed.
    int finish() const {
        std::cout << passed_ << " passed, " << failed_ << " failed\n";
        return failed_ == 0 ? 0 : 1;
    }

private:
    int passed_ = 0, failed_ = 0;
};

// ---- PE resource reader ----------------------------------------------------

struct Resource {
    std::uint32_t type, id, lang;  // named entries are reported, not expected, so ids suffice
    View data;
};

struct Image {
    std::uint16_t machine = 0, magic = 0, subsystem = 0, characteristics = 0;
    std::vector<Resource> resources;
    std::vector<std::string> problems;  // structural oddities found while reading

    // First match by type and id; the language is not considered.
    const Resource* find(std::uint32_t type, std::uint32_t id) const {
        for (const auto& r : resources)
            if (r.type == type && r.id == id) return &r;
        return nullptr;
    }
};

// Virtual address, virtual size, file offset and file size of one section header.
struct Section { std::uint32_t va, vsize, raw, rawsize; };

// Finds the section whose span, the larger of its virtual and file sizes, holds rva, and demands
// that all len bytes lie in its file data; for example va 0x3000, file size 0x200, file offset
// 0x800 maps rva 0x3100 with len 0x80 to 0x900, while len 0x180 would end at 0x280 and throw.
std::size_t rva_to_offset(const std::vector<Section>& sections, std::uint32_t rva, std::uint32_t len) {
    for (const auto& s : sections) {
        std::uint32_t span = std::max(s.vsize, s.rawsize);
        if (rva >= s.va && rva - s.va < span) {
            // 64-bit sum avoids overflow; break, not continue, so no later section is tried.
            if (std::uint64_t(rva - s.va) + len > s.rawsize) break;  // not backed by file data
            return s.raw + (rva - s.va);
        }
    }
    throw std::out_of_range("RVA 0x" + [&] { std::ostringstream o; o << std::hex << rva; return o.str(); }() +
                            " is not in any section");
}

Image read_pe(const View& f) {
    Image img;
    // 0x40 bytes cover the DOS header up to the PE header offset at 0x3C.
    if (f.n < 0x40 || f.u16(0) != 0x5A4D) throw std::runtime_error("no MZ header");
    std::uint32_t pe = f.u32(0x3C);
    if (f.u32(pe) != 0x00004550) throw std::runtime_error("no PE signature");

    // The COFF header follows the 4-byte signature: machine at 0, section count at 2, optional
    // header size at 16, characteristics at 18, optional header right after its 20 bytes.
    std::size_t coff = pe + 4;
    img.machine = f.u16(coff);
    std::uint16_t nsections = f.u16(coff + 2);
    std::uint16_t opt_size = f.u16(coff + 16);
    img.characteristics = f.u16(coff + 18);
    std::size_t opt = coff + 20;
    img.magic = f.u16(opt);
    img.subsystem = f.u16(opt + 68);  // same offset in PE32 and PE32+

    // PE32+ widens earlier fields, moving the directory count from 92 to 108 and the directories
    // from 96 to 112.
    bool plus = img.magic == 0x20B;
    std::uint32_t ndirs = f.u32(opt + (plus ? 108 : 92));
    std::size_t dirs = opt + (plus ? 112 : 96);
    // The resource table is data directory 2, so at least three directories must exist.
    if (ndirs <= 2) throw std::runtime_error("no resource data directory");
    // Each directory entry is 8 bytes: RVA, then size.
    std::uint32_t rsrc_rva = f.u32(dirs + 2 * 8), rsrc_size = f.u32(dirs + 2 * 8 + 4);

    std::vector<Section> sections;
    // The section table follows the optional header, 40 bytes an entry.
    for (std::size_t i = 0, s = opt + opt_size; i < nsections; ++i, s += 40)
        sections.push_back({f.u32(s + 12), f.u32(s + 8), f.u32(s + 20), f.u32(s + 16)});
    // Without a resource directory the image returns with no resources, which fails "resource
    // directory present" later.
    if (rsrc_rva == 0 || rsrc_size == 0) return img;

    // Offsets within the resource tree count from this root.
    View root = f.sub(rva_to_offset(sections, rsrc_rva, rsrc_size), rsrc_size);

    // Resource tree is exactly three levels: type, name, language.
    auto entries = [&](std::uint32_t dir, const char* level) {
        std::vector<std::pair<std::uint32_t, std::uint32_t>> out;
        // Named and numbered entry counts sit at 12 and 14 of each directory header; the 8-byte
        // entries start at 16.
        std::uint32_t count = std::uint32_t(root.u16(dir + 12)) + root.u16(dir + 14);
        for (std::uint32_t i = 0; i < count; ++i) {
            std::uint32_t name = root.u32(dir + 16 + i * 8), target = root.u32(dir + 20 + i * 8);
            // A set high bit in the name field marks a string name; such entries are reported and
            // skipped.
            if (name & 0x80000000u) {
                img.problems.push_back(std::string("resource ") + level + " entry has a string name; numeric ids expected");
                continue;
            }
            out.emplace_back(name, target);
        }
        return out;
    };
    for (auto [type, t_off] : entries(0, "type")) {
        // A set high bit in the offset marks a subdirectory; the low 31 bits give its offset from
        // the root.
        if (!(t_off & 0x80000000u)) throw std::runtime_error("resource type entry is not a directory");
        for (auto [id, n_off] : entries(t_off & 0x7FFFFFFFu, "name")) {
            if (!(n_off & 0x80000000u)) throw std::runtime_error("resource name entry is not a directory");
            for (auto [lang, d_off] : entries(n_off & 0x7FFFFFFFu, "language")) {
                if (d_off & 0x80000000u) throw std::runtime_error("resource tree deeper than three levels");
                // A data entry's RVA is image-relative, not root-relative, so it goes through the
                // section table again.
                std::uint32_t rva = root.u32(d_off), size = root.u32(d_off + 4);
                img.resources.push_back({type, id, lang, f.sub(rva_to_offset(sections, rva, size), size)});
            }
        }
    }
    return img;
}

// ---- VS_VERSIONINFO tree ---------------------------------------------------

struct VersionNode {
    std::string key;  // keys are ASCII in practice; kept narrow for easy comparison
    View value;
    bool text = false;
    std::vector<VersionNode> children;

    const VersionNode* child(std::string_view k) const {
        for (const auto& c : children)
            if (c.key == k) return &c;
        return nullptr;
    }
    // UTF-16 units up to a NUL or the end of the value, with anything outside ASCII turned into
    // '?'.
    std::string string_value() const {
        std::string s;
        // i + 1 < n leaves out an odd trailing byte.
        for (std::size_t i = 0; i + 1 < value.n; i += 2) {
            std::uint16_t ch = value.u16(i);
            if (ch == 0) break;
            s += ch < 0x80 ? char(ch) : '?';
        }
        return s;
    }
};

// Rounds up to a multiple of 4: 13 gives 16, 16 stays 16.
constexpr std::size_t align4(std::size_t v) { return (v + 3) & ~std::size_t(3); }

// Each node: wLength, wValueLength, wType, szKey, pad, Value, pad, children.
// Offsets are relative to the resource start, which the linker keeps DWORD aligned.
VersionNode parse_version(const View& blob, std::size_t start, int depth = 0) {
    if (depth > 8) throw std::runtime_error("version info nested too deeply");
    std::uint16_t length = blob.u16(start), value_len = blob.u16(start + 2), type = blob.u16(start + 4);
    // A length below 6 cannot hold the header; since every child is at least 6 bytes, each step of
    // the child loop below moves forward.
    if (length < 6) throw std::runtime_error("version info node with impossible length");
    View node = blob.sub(start, length);

    VersionNode out;
    std::size_t pos = 6;
    // The key is read from offset 6 until its NUL; reads are bounded by the node's own view.
    for (std::uint16_t ch; (ch = node.u16(pos)) != 0; pos += 2) out.key += ch < 0x80 ? char(ch) : '?';
    // Skips the NUL, then aligns; alignment relative to the node equals alignment in the file only
    // because nodes start aligned.
    pos = align4(pos + 2);

    out.text = type == 1;
    // A text value of length 8 takes 16 bytes; a binary value of length 52 takes 52.
    std::size_t value_bytes = out.text ? value_len * 2u : value_len;  // text lengths count WCHARs
    if (value_bytes > 0) {
        if (pos + value_bytes > length) value_bytes = length - pos;  // some writers count loosely
        out.value = node.sub(pos, value_bytes);
        pos = align4(pos + value_bytes);
    }
    // Whatever follows the value is children, as long as 6 bytes remain for a header.
    while (pos + 6 <= length) {
        VersionNode c = parse_version(blob, start + pos, depth + 1);
        // Advances by the child's own wLength, aligned.
        pos = align4(pos + blob.u16(start + pos));
        out.children.push_back(std::move(c));
    }
    return out;
}

// ---- expectations ----------------------------------------------------------

constexpr std::uint32_t RT_ICON = 3, RT_GROUP_ICON = 14, RT_VERSION = 16, RT_MANIFEST = 24;
constexpr std::uint32_t LANG_ZH_CN = 2052;
// Checked both as the group entry's byte count and as the icon data's size.
constexpr std::uint32_t ICON_BYTES = 10024;

struct Arch { std::string_view name; std::uint16_t machine, magic; };
constexpr Arch kArches[] = {{"x86", 0x14C, 0x10B}, {"amd64", 0x8664, 0x20B}};

// VS_FIXEDFILEINFO fields by DWORD index.
constexpr std::tuple<const char*, int, std::uint32_t> kFixedInfo[] = {
    {"signature", 0, 0xFEEF04BD},  {"file version MS", 2, 0x00010003},
    {"file version LS", 3, 0x00000001}, {"product version MS", 4, 0x00010003},
    {"product version LS", 5, 0x00000001}, {"flags mask", 6, 0}, {"flags", 7, 0},
    {"OS", 8, 4}, {"type", 9, 1}, {"subtype", 10, 0}, {"date MS", 11, 0}, {"date LS", 12, 0},
};

// Compared by position, so the order here must match the string table's order.
constexpr std::pair<std::string_view, std::string_view> kStrings[] = {
    {"FileVersion", "1.3.0.1"},
    {"FileDescription", "GlimwickV3"},
    {"ProductName", "GlimwickV3"},
    {"ProductVersion", "1.3.0.1"},
    {"CompanyName", "Glimwick Studio"},
    {"LegalCopyright", "Copyright (C) 2016 Glimwick Studio"},
    {"Comments", "2016-12-08"},
};

constexpr std::string_view kManifestRequired[] = {
    "version=\"5.2.0.0\"", "Microsoft.Windows.Common-Controls", "\"6.0.0.0\"", "6595b64144ccf1df",
};
// Each of these must be absent anywhere in the manifest text.
constexpr std::string_view kManifestForbidden[] = {"requestedExecutionLevel", "compatibility", "dpiAware"};

void check_icon(Report& r, const Image& img) {
    const Resource* group = img.find(RT_GROUP_ICON, 129);
    r.check(group, "RT_GROUP_ICON 129 present");
    if (group) {
        const View& g = group->data;
        // The group icon header: type at 2, image count at 4, then 14-byte entries from 6 with
        // width, height, bit count at +6, byte count at +8 and image id at +12.
        r.equal("group icon type", g.u16(2), 1);
        r.equal("group icon image count", g.u16(4), 1);
        // Entry fields are read only when the group claims an image; the reads stay bounds-checked
        // regardless.
        if (g.u16(4) >= 1) {
            r.equal("group icon width", g.u8(6), 50);
            r.equal("group icon height", g.u8(7), 48);
            r.equal("group icon bit count", g.u16(6 + 6), 32);
            r.equal("group icon bytes", g.u32(6 + 8), ICON_BYTES);
            r.equal("group icon image id", g.u16(6 + 12), 1);
        }
    }
    const Resource* icon = img.find(RT_ICON, 1);
    r.check(icon, "RT_ICON 1 present");
    if (icon) {
        const View& d = icon->data;
        r.equal("RT_ICON 1 size", d.n, ICON_BYTES);
        // The icon data starts with a bitmap info header: size at 0, width at 4, height at 8, bit
        // count at 14; the height counts image and mask together, twice the group's 48.
        r.equal("icon header size", d.u32(0), 40);
        r.equal("icon header width", d.u32(4), 50);
        r.equal("icon header height (image + mask)", d.u32(8), 96);
        r.equal("icon header bit count", d.u16(14), 32);
    }
}

void check_version(Report& r, const Image& img) {
    const Resource* res = img.find(RT_VERSION, 1);
    r.check(res, "RT_VERSION 1 present");
    if (!res) return;
    // A parse error throws out to main, where it becomes one "malformed file" failure.
    VersionNode root = parse_version(res->data, 0);
    r.equal("version root key", root.key, "VS_VERSION_INFO");
    // The fixed info value must be 13 DWORDs; kFixedInfo reads them by index, leaving index 1
    // unchecked.
    r.equal("VS_FIXEDFILEINFO size", root.value.n, 52);
    if (root.value.n >= 52)
        for (auto [name, index, expected] : kFixedInfo)
            r.equal(std::string("fixed info ") + name, root.value.u32(index * 4), expected);

    const VersionNode* sfi = root.child("StringFileInfo");
    r.check(sfi, "StringFileInfo present");
    if (sfi) {
        r.equal("string table count", sfi->children.size(), 1);
        const VersionNode* table = sfi->child("080404B0");
        r.check(table, "string table 080404B0 present");
        if (table) {
            r.equal("string entry count", table->children.size(), std::size(kStrings));
            // Pairs are compared up to the shorter list; a count mismatch is reported separately
            // above.
            for (std::size_t i = 0; i < std::size(kStrings) && i < table->children.size(); ++i) {
                auto [key, value] = kStrings[i];
                const VersionNode& e = table->children[i];
                r.equal("string #" + std::to_string(i + 1) + " key", e.key, key);
                r.equal("string " + std::string(key) + " value", e.string_value(), value);
            }
        }
    }
    const VersionNode* vfi = root.child("VarFileInfo");
    const VersionNode* tr = vfi ? vfi->child("Translation") : nullptr;
    r.check(tr, "VarFileInfo Translation present");
    if (tr) {
        // A language word followed by a code page word.
        r.equal("translation size", tr->value.n, 4);
        if (tr->value.n >= 4) {
            r.equal("translation language", tr->value.u16(0), 0x0804);
            r.equal("translation code page", tr->value.u16(2), 1200);
        }
    }
}

void check_manifest(Report& r, const Image& img, std::string_view arch) {
    const Resource* res = img.find(RT_MANIFEST, 1);
    r.check(res, "RT_MANIFEST 1 present");
    if (!res) return;
    std::string_view text = res->data.text();
    // The architecture attribute is built from the name given on the command line.
    std::string arch_attr = "processorArchitecture=\"" + std::string(arch) + "\"";
    r.check(text.find(arch_attr) != text.npos, "manifest has " + arch_attr);
    for (auto s : kManifestRequired)
        r.check(text.find(s) != text.npos, "manifest has " + std::string(s));
    for (auto s : kManifestForbidden)
        r.check(text.find(s) == text.npos, "manifest has no " + std::string(s));
}

}  // namespace

int main(int argc, char** argv) {
    const Arch* arch = nullptr;
    // Exactly two arguments are accepted, and the second must name a known architecture.
    for (const auto& a : kArches)
        if (argc == 3 && a.name == argv[2]) arch = &a;
    if (!arch) {
        std::cerr << "usage: check_resources <exe> <x86|amd64>\n";
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    // A file that cannot be read leaves the vector empty, reported as a single failure.
    Bytes file{std::istreambuf_iterator<char>(in), {}};

    Report r;
    r.check(!file.empty(), std::string("read ") + argv[1]);
    if (file.empty()) return r.finish();
    try {
        // Every View the image holds points into file, which lives until main returns.
        Image img = read_pe({file.data(), file.size()});
        for (const auto& p : img.problems) r.check(false, p);
        r.equal("machine", img.machine, arch->machine);
        r.equal("optional header magic", img.magic, arch->magic);
        r.equal("subsystem (GUI)", img.subsystem, 2);
        // A 32-bit program gets 4 GB on 64-bit Windows only when it says it can address them.
        r.check(img.characteristics & 0x0020, "large-address-aware");
        r.check(!img.resources.empty(), "resource directory present");
        // Every resource, not only the three checked below, must carry the LANG_ZH_CN language id.
        for (const auto& res : img.resources)
            r.equal("language of resource type " + std::to_string(res.type) + " id " + std::to_string(res.id),
                    res.lang, LANG_ZH_CN);
        check_icon(r, img);
        check_version(r, img);
        check_manifest(r, img, arch->name);
    } catch (const std::exception& e) {
        r.check(false, std::string("malformed file: ") + e.what());
    }
    return r.finish();
}
