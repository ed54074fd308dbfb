/*
 * Decides whether a text is XML of the strict kind accepted for property lists, without building a
 * tree or changing the caller's text. Raw control characters are blanked in a copy, the copy is
 * tested for valid UTF-8 and permitted characters, and a Checker then walks its structure once.
 * The Checker's loop picks a routine by the markup at the cursor; the routine moves the cursor
 * past what it accepts or answers false, which ends the check. Stacks of open elements and their
 * key counts carry tag matching and the limits. Blanking has to come first, or the character test
 * would refuse those texts.
 */
#include "XmlCheck.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace qvimporter {

namespace {

// Serves raw characters and numeric references alike. A reference such as &#1; is therefore
// refused, although the same character written raw has been blanked before the test.
bool isXmlCharacter(uint32_t c)
{
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
           (c >= 0x10000 && c <= 0x10FFFF);
}

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
bool hasOnlyXmlCharacters(std::string_view s)
{
    const auto* p = reinterpret_cast<const unsigned char*>(s.data());
    const size_t n = s.size();
    size_t i = 0;
    while (i < n) {
        const unsigned char b = p[i];
        uint32_t c = 0;
        size_t length = 0;
        // Bounds of the second byte; later bytes always range from 0x80 to 0xBF. After 0xE0 or
        // 0xF0 a lower second byte would make an overlong form, after 0xED a higher one a
        // surrogate, and after 0xF4 a higher one a value above U+10FFFF.
        unsigned char low = 0x80, high = 0xBF;
        if (b < 0x80) {
            c = b;
            length = 1;
        } else if (b >= 0xC2 && b <= 0xDF) {
            c = b & 0x1F;
            length = 2;
        } else if (b >= 0xE0 && b <= 0xEF) {
            c = b & 0x0F;
            length = 3;
            if (b == 0xE0) low = 0xA0;
            if (b == 0xED) high = 0x9F;
        } else if (b >= 0xF0 && b <= 0xF4) {
            c = b & 0x07;
            length = 4;
            if (b == 0xF0) low = 0x90;
            if (b == 0xF4) high = 0x8F;
        } else {
            // Stray continuation bytes, the overlong starters 0xC0 and 0xC1, and everything from
            // 0xF5 up end here.
            return false;
        }
        if (n - i < length) return false;
        for (size_t k = 1; k < length; ++k) {
            const unsigned char t = p[i + k];
            if (t < (k == 1 ? low : 0x80) || t > (k == 1 ? high : 0xBF)) return false;
            // Each further byte adds six bits: E2 82 AC gives 0x2, then 0x82, then 0x20AC, the
            // euro sign.
            c = c << 6 | (t & 0x3F);
        }
        if (!isXmlCharacter(c)) return false;
        i += length;
    }
    return true;
}

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Names as plists use them: ASCII letters first, then letters, digits, '.', '-' and '_'. No
// namespace prefixes, which a namespace-aware reader would want declared.
bool isNameStart(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool isNameCharacter(char c)
{
    return isNameStart(c) || (c >= '0' && c <= '9') || c == '.' || c == '-' || c == '_';
}

bool isPublicIdentifier(std::string_view id)
{
    for (char c : id) {
        const bool allowed = isSpace(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                             std::string_view("-'()+,./:=?;!*#@$_%").find(c) != std::string_view::npos;
        // isSpace lets a tab through, but XML allows only blanks and line ends in a public
        // identifier.
        if (!allowed || c == '\t') return false;
    }
    return true;
}

// Checks structure only, so the characters must have been tested before. It views the text without
// copying it, and the text must outlive it. The state is not reset, so one Checker serves for one
// run.
class Checker {
public:
    Checker(std::string_view text, int maximumDepth, int maximumDictionaryKeys)
        : s_(text), maximumDepth_(static_cast<size_t>(maximumDepth)),
          maximumDictionaryKeys_(static_cast<size_t>(maximumDictionaryKeys))
    {
    }

    bool run()
    {
        if (s_.substr(0, 3) == "\xEF\xBB\xBF") i_ = 3;
        // An XML declaration is accepted at this position alone, after a byte order mark if there
        // is one; even a blank line before it makes it invalid.
        const size_t start = i_;
        while (i_ < s_.size()) {
            if (s_[i_] != '<') {
                if (!text()) return false;
                continue;
            }
            if (startsWith("<?")) {
                if (!processingInstruction(start)) return false;
            } else if (startsWith("<!--")) {
                if (!comment()) return false;
            } else if (startsWith("<![CDATA[")) {
                // CDATA may stand only inside the root element. The search starts after the nine
                // characters of the opening, and the content needs no further test, as markup and
                // ampersands mean nothing there.
                if (open_.empty() || !skipPast("]]>", 9)) return false;
            } else if (startsWith("<!DOCTYPE")) {
                if (!doctype()) return false;
            } else if (startsWith("</")) {
                if (!endTag()) return false;
            } else if (startsWith("<!")) {
                // Comments, CDATA and DOCTYPE have been ruled out above, so this refuses the
                // remaining declarations, such as <!ENTITY. The test has to stay below theirs.
                return false;
            } else if (!startTag()) {
                return false;
            }
        }
        // Refuses a text without any element, an empty one included, and one that ends with
        // elements still open.
        return sawRoot_ && open_.empty();
    }

private:
    bool startsWith(std::string_view prefix) const { return s_.substr(i_, prefix.size()) == prefix; }

    void skipSpace()
    {
        while (i_ < s_.size() && isSpace(s_[i_])) ++i_;
    }

    bool skipPast(std::string_view terminator, size_t from)
    {
        const size_t end = s_.find(terminator, i_ + from);
        if (end == std::string_view::npos) return false;
        i_ = end + terminator.size();
        return true;
    }

    // A name, or nothing (an empty view) when none begins here.
    std::string_view name()
    {
        const size_t begin = i_;
        if (i_ >= s_.size() || !isNameStart(s_[i_])) return {};
        while (i_ < s_.size() && isNameCharacter(s_[i_])) ++i_;
        return s_.substr(begin, i_ - begin);
    }

    bool skipRequiredSpace()
    {
        const size_t before = i_;
        skipSpace();
        return i_ > before;
    }

    // A quoted value; answers nothing when there is none.
    std::optional<std::string_view> literal()
    {
        if (i_ >= s_.size() || (s_[i_] != '"' && s_[i_] != '\'')) return std::nullopt;
        // Only the same kind of quote closes the value, so the other kind may appear inside it.
        const size_t close = s_.find(s_[i_], i_ + 1);
        if (close == std::string_view::npos) return std::nullopt;
        const std::string_view value = s_.substr(i_ + 1, close - i_ - 1);
        i_ = close + 1;
        return value;
    }

    // name = "value", with white space allowed around the equals sign.
    std::optional<std::pair<std::string_view, std::string_view>> attribute()
    {
        const std::string_view key = name();
        if (key.empty()) return std::nullopt;
        skipSpace();
        if (i_ >= s_.size() || s_[i_] != '=') return std::nullopt;
        ++i_;
        skipSpace();
        const std::optional<std::string_view> value = literal();
        if (!value || value->find('<') != std::string_view::npos || !references(*value)) return std::nullopt;
        return std::make_pair(key, *value);
    }

    // "--" may only close a comment.
    bool comment()
    {
        // The search starts behind the opening so that its own dashes cannot close the comment. In
        // <!-- a -- b --> the first "--" found is followed by a blank, and the comment is refused.
        const size_t end = s_.find("--", i_ + 4);
        if (end == std::string_view::npos || end + 2 >= s_.size() || s_[end + 2] != '>') return false;
        i_ = end + 3;
        return true;
    }

    // Character data up to the next tag: inside the root element any text with valid references,
    // outside it only white space.
    bool text()
    {
        const size_t end = std::min(s_.find('<', i_), s_.size());
        const std::string_view run = s_.substr(i_, end - i_);
        i_ = end;
        if (open_.empty()) {
            for (char c : run)
                if (!isSpace(c)) return false;
            return true;
        }
        // XML forbids "]]>" in plain character data, where it would look like the end of a CDATA
        // section.
        return run.find("]]>") == std::string_view::npos && references(run);
    }

    static bool references(std::string_view run)
    {
        for (size_t at = run.find('&'); at != std::string_view::npos; at = run.find('&', at + 1)) {
            const size_t semicolon = run.find(';', at);
            // The longest form accepted, &#x with eight digits, has its semicolon 11 places after
            // the ampersand, so this bound turns away nothing valid.
            if (semicolon == std::string_view::npos || semicolon - at > 12) return false;
            if (!reference(run.substr(at + 1, semicolon - at - 1))) return false;
        }
        return true;
    }

    static bool reference(std::string_view ref)
    {
        if (ref == "amp" || ref == "lt" || ref == "gt" || ref == "quot" || ref == "apos") return true;
        if (ref.size() < 2 || ref[0] != '#') return false;
        const bool hex = ref[1] == 'x';
        const std::string_view digits = ref.substr(hex ? 2 : 1);
        // Eight digits fit into 32 bits in either base, so the sum below cannot overflow; leading
        // zeros count as digits. For #x41 it runs 4, then 4 * 16 + 1 = 65.
        if (digits.empty() || digits.size() > 8) return false;
        uint32_t value = 0;
        for (char c : digits) {
            uint32_t d;
            if (c >= '0' && c <= '9') d = static_cast<uint32_t>(c - '0');
            else if (hex && c >= 'a' && c <= 'f') d = static_cast<uint32_t>(c - 'a' + 10);
            else if (hex && c >= 'A' && c <= 'F') d = static_cast<uint32_t>(c - 'A' + 10);
            else return false;
            value = value * (hex ? 16 : 10) + d;
        }
        return isXmlCharacter(value);
    }

    bool processingInstruction(size_t documentStart)
    {
        const size_t begin = i_;
        i_ += 2;
        const std::string_view target = name();
        if (target.empty()) return false;
        if (target == "xml") return begin == documentStart && declaration();
        // Every other case of "xml" is reserved.
        if (target.size() == 3 && (target[0] | 0x20) == 'x' && (target[1] | 0x20) == 'm' && (target[2] | 0x20) == 'l')
            return false;
        // The name must end at white space or at the closing mark; a character that cannot belong
        // to a name, such as a colon, is refused.
        if (i_ < s_.size() && !isSpace(s_[i_]) && !startsWith("?>")) return false;
        return skipPast("?>", 0);
    }

    // version="1.0", then optionally encoding="UTF-8" and standalone="yes" or "no", in that order.
    bool declaration()
    {
        const char* const order[] = {"version", "encoding", "standalone"};
        size_t next = 0;
        for (;;) {
            // Read before the closing mark is looked for: white space is optional in front of "?>"
            // but required in front of each attribute.
            const bool spaced = skipRequiredSpace();
            if (startsWith("?>")) {
                i_ += 2;
                return next > 0;
            }
            if (!spaced) return false;
            const auto pair = attribute();
            if (!pair) return false;
            // Moves forward through the order to the attribute's place. After the version,
            // standalone takes next from 1 to 2 and so passes over the encoding; a second version
            // or an unknown name runs on to 3 and is refused.
            while (next < 3 && pair->first != order[next]) {
                if (next == 0) return false;  // the version comes first
                ++next;
            }
            if (next == 3) return false;
            const std::string_view value = pair->second;
            if (next == 0 && value != "1.0") return false;
            if (next == 1 && !(value.size() == 5 && (value[0] | 0x20) == 'u' && (value[1] | 0x20) == 't' &&
                               (value[2] | 0x20) == 'f' && value[3] == '-' && value[4] == '8'))
                return false;
            if (next == 2 && value != "yes" && value != "no") return false;
            ++next;
        }
    }

    // <!DOCTYPE name>, optionally with SYSTEM "uri" or PUBLIC "id" "uri"; an internal subset could
    // declare entities and is refused.
    bool doctype()
    {
        if (sawRoot_ || sawDoctype_) return false;
        sawDoctype_ = true;
        i_ += 9;
        if (!skipRequiredSpace() || name().empty()) return false;
        if (skipRequiredSpace() && (startsWith("SYSTEM") || startsWith("PUBLIC"))) {
            const bool isPublic = startsWith("PUBLIC");
            i_ += 6;
            if (!skipRequiredSpace()) return false;
            const std::optional<std::string_view> first = literal();
            if (!first || (isPublic && !isPublicIdentifier(*first))) return false;
            // With SYSTEM the single literal is the address itself; with PUBLIC it was the
            // identifier, and a second literal must follow.
            std::optional<std::string_view> system = first;
            if (isPublic) {
                if (!skipRequiredSpace()) return false;
                system = literal();
            }
            // The application's reader takes any '[' in the declaration for an internal subset.
            if (!system || system->find_first_of("<&[") != std::string_view::npos) return false;
            skipSpace();
        }
        // Also turns away an internal subset, whose '[' would stand here.
        if (i_ >= s_.size() || s_[i_] != '>') return false;
        ++i_;
        return true;
    }

    bool startTag()
    {
        if (sawRoot_ && open_.empty()) return false;  // a second root element
        ++i_;
        const std::string_view element = name();
        // With a limit of 256, a tag is refused when 256 elements are already open, even if it
        // would close itself.
        if (element.empty() || open_.size() >= maximumDepth_) return false;
        // The count belongs to the enclosing dict, whose entry is still on top because the key is
        // not pushed yet. With a limit of 4096 its 4097th key fails; keys of nested dicts count
        // for those alone.
        if (element == "key" && !open_.empty() && open_.back() == "dict" && ++keys_.back() > maximumDictionaryKeys_)
            return false;
        std::vector<std::string_view> attributes;
        for (;;) {
            const bool spaced = skipRequiredSpace();
            if (i_ >= s_.size()) return false;
            if (s_[i_] == '>') {
                ++i_;
                open_.push_back(element);
                keys_.push_back(0);
                sawRoot_ = true;
                return true;
            }
            if (startsWith("/>")) {
                // An empty element has no end tag to come, so nothing is pushed. It can still be
                // the root.
                i_ += 2;
                sawRoot_ = true;
                return true;
            }
            if (!spaced) return false;  // attributes are separated by white space
            const auto pair = attribute();
            if (!pair) return false;
            // XML allows an attribute name only once in a tag.
            for (std::string_view earlier : attributes)
                if (earlier == pair->first) return false;
            attributes.push_back(pair->first);
        }
    }

    bool endTag()
    {
        i_ += 2;
        const std::string_view element = name();
        skipSpace();
        if (i_ >= s_.size() || s_[i_] != '>') return false;
        ++i_;
        // Only the innermost open element may be closed: <a><b></a> is refused.
        if (open_.empty() || open_.back() != element) return false;
        open_.pop_back();
        keys_.pop_back();
        return true;
    }

    std::string_view s_;
    size_t maximumDepth_;
    size_t maximumDictionaryKeys_;
    size_t i_ = 0;
    // Grows and shrinks together with keys_, so that both tops describe the same element.
    std::vector<std::string_view> open_;
    std::vector<size_t> keys_;  // key elements so far in each open element
    bool sawRoot_ = false;
    bool sawDoctype_ = false;
};

}  // namespace

bool isAcceptableXml(std::string_view text, int maximumDepth, int maximumDictionaryKeys)
{
    // The application writes control characters and U+FFFE/U+FFFF raw inside texts, as libplist
    // reads them back; XML refuses them, so the check, like the application's own reader, sees a
    // blank in their place.
    std::string checked(text);
    // Tabs and line ends stay, being legal XML.
    for (size_t i = 0; i < checked.size(); ++i) {
        const unsigned char b = static_cast<unsigned char>(checked[i]);
        if (b < 0x20 && b != '\t' && b != '\n' && b != '\r') {
            checked[i] = ' ';
        } else if (b == 0xEF && i + 2 < checked.size() && static_cast<unsigned char>(checked[i + 1]) == 0xBF &&
                   (static_cast<unsigned char>(checked[i + 2]) & 0xFE) == 0xBE) {
            // U+FFFE and U+FFFF are the bytes EF BF BE and EF BF BF; masking the last bit matches
            // both. Three blanks keep the length, and the index then steps over them.
            checked.replace(i, 3, "   ");
            i += 2;
        }
    }
    if (!hasOnlyXmlCharacters(checked)) return false;
    return Checker(checked, maximumDepth, maximumDictionaryKeys).run();
}

}  // namespace qvimporter
