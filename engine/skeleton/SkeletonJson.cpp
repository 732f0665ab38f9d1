/*
 * Turns a skeleton's JSON text into a SkeletonData, or into one reason why it was refused.
 * SkeletonJson::Read checks the scale, parses the text and hands the root value to a Reader, which
 * fills one shared SkeletonData stage by stage: bones, slots, skins, events, then animations. The
 * order matters, because each stage resolves names and indexes against what the earlier ones
 * stored. Small helpers fetch members by name and treat a missing and a null member alike. Any
 * broken rule throws Refused from wherever it is found, so the half-built data is dropped and the
 * caller gets null.
 */
#include "engine/skeleton/SkeletonJson.h"

#include "engine/core/Log.h"
#include "engine/skeleton/SkeletonDocument.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <stdexcept>
#include <unordered_map>

namespace engine
{
namespace
{

// These bound the work a document can ask for. maxBones also bounds the recursion depth in
// ReadBones, where a chain of parents is followed one call per bone.
constexpr std::size_t maxBones = 2000;
constexpr std::size_t maxSlots = 2000;
constexpr std::size_t maxAttachments = 20000;
constexpr std::size_t maxKeys = 200000; // over all timelines of the document

// A type of its own, so that SkeletonJson::Read can pass these messages on as they are and mark
// other exceptions as "unreadable".
struct Refused : std::runtime_error
{
    using std::runtime_error::runtime_error;
};

// The noreturn attribute lets a branch end in Refuse without a value or a return after it, as the
// last branch of ReadCurve does before `c` is used.
[[noreturn]] void Refuse(const std::string& why)
{
    throw Refused(why);
}

using Value = SkeletonDocument::Value;

// The fallback covers only a missing or null member. A member of the wrong type is refused and not
// replaced, and so is a value that is not finite as a float, which keeps infinities out of the
// later arithmetic.
float Number(Value object, std::string_view key, float fallback)
{
    const Value v = object.Find(key);
    if (v.IsNull()) return fallback;
    if (!v.IsNumber()) Refuse("\"" + std::string(key) + "\" is not a number");
    const float f = v.Float();
    if (!std::isfinite(f)) Refuse("\"" + std::string(key) + "\" is not a finite number");
    return f;
}

// Empty for a missing or null member, so a caller cannot tell that from an explicit "". Where the
// difference matters, Has is asked first.
std::string Text(Value object, std::string_view key)
{
    const Value v = object.Find(key);
    if (v.IsNull()) return {};
    if (!v.IsString()) Refuse("\"" + std::string(key) + "\" is not a text");
    return std::string(v.Text());
}

// An absent or empty text gives the fallback. Otherwise "ff8000" reads as red 1, green 128/255
// (about 0.5), blue 0 and alpha 1.
Color ReadColor(Value object, std::string_view key, Color fallback)
{
    const std::string hex = Text(object, key);
    if (hex.empty()) return fallback;
    // The digits are checked here because std::stoi would accept a sign or spaces and stop quietly
    // at the first character that is not a digit.
    if ((hex.size() != 6 && hex.size() != 8) ||
        hex.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
        Refuse("colour \"" + hex + "\" is not rrggbb or rrggbbaa");
    // With six digits, channel(6) finds 6 + 2 > 6 and returns 1, which makes a colour without
    // alpha opaque.
    const auto channel = [&](std::size_t i) {
        return i + 2 > hex.size() ? 1.0f
                                  : static_cast<float>(std::stoi(hex.substr(i, 2), nullptr, 16)) / 255.0f;
    };
    return {channel(0), channel(2), channel(4), channel(6)};
}

// The members of object `key`: none for a missing or null one.
Value Members(Value object, std::string_view key)
{
    const Value v = object.Find(key);
    if (v.IsNull()) return {};
    if (!v.IsObject()) Refuse("\"" + std::string(key) + "\" is not an object");
    return v;
}

// The elements of list `key`: none for a missing or null one.
Value List(Value object, std::string_view key)
{
    const Value v = object.Find(key);
    if (v.IsNull()) return {};
    if (!v.IsArray()) Refuse("\"" + std::string(key) + "\" is not a list");
    return v;
}

// True for a member that is present and not null, whatever its type.
bool Has(Value object, std::string_view key)
{
    return !object.Find(key).IsNull();
}

// A missing or null list gives an empty vector, so callers must check the size they need. One
// element that is not a finite number refuses the whole document.
std::vector<float> Floats(Value object, std::string_view key)
{
    const Value list = List(object, key);
    std::vector<float> out;
    out.reserve(list.Size());
    for (const Value v : list)
    {
        if (!v.IsNumber()) Refuse("\"" + std::string(key) + "\" holds something other than numbers");
        out.push_back(v.Float());
        if (!std::isfinite(out.back())) Refuse("\"" + std::string(key) + "\" holds a number out of range");
    }
    return out;
}

// Reads one document and is then done with: the attachment and key counts run over the whole
// document and are not reset, so a second Read on the same Reader would add to the first one's
// totals.
class Reader
{
public:
    Reader(std::shared_ptr<const Atlas> atlasIn, float scaleIn) : atlas(std::move(atlasIn)), scale(scaleIn) {}

    // Returns the finished data or throws; it never returns null. Lengths and positions are
    // multiplied by `scale` as they are read, while angles, scale factors, shears and weights are
    // kept as written.
    std::shared_ptr<SkeletonData> Read(Value root)
    {
        if (!root.IsObject()) Refuse("the document is not an object");
        data = std::make_shared<SkeletonData>();
        // Attachments keep plain pointers to the atlas's regions and pages, so the data shares
        // ownership of the atlas to keep them valid.
        data->atlas = atlas;
        // Without a "skeleton" member `info` is a none value that finds nothing, and both sizes
        // come out as 0.
        const Value info = Members(root, "skeleton");
        data->width = Number(info, "width", 0.0f) * scale;
        data->height = Number(info, "height", 0.0f) * scale;
        ReadBones(List(root, "bones"));
        ReadSlots(List(root, "slots"));
        ReadSkins(root);
        ReadEvents(Members(root, "events"));
        for (const Value animation : Members(root, "animations"))
            ReadAnimation(std::string(animation.Key()), animation);
        return data;
    }

private:
    // Works in three passes: read every bone and its parent's name, turn the names into document
    // indexes, then place the bones in sorted order. A parent may therefore stand after its child
    // in the document. For a child listed before its root, `parentOf` is {1, -1}, `boneIndex`
    // becomes {1, 0} and data->bones holds root, then child.
    void ReadBones(Value list)
    {
        if (list.Empty()) Refuse("the skeleton has no bones");
        if (list.Size() > maxBones) Refuse("more than " + std::to_string(maxBones) + " bones");
        // Read in document order, then sorted so that parents come before their children.
        std::vector<BoneData> read;
        std::vector<std::string> parents;
        std::unordered_map<std::string, int> byName;
        for (const Value b : list)
        {
            if (!b.IsObject()) Refuse("a bone is not an object");
            BoneData bone;
            bone.name = Text(b, "name");
            if (bone.name.empty()) Refuse("a bone has no name");
            // The bone is not in `read` yet, so the size is the index it is about to get. emplace
            // leaves an existing entry alone and reports false, which is how a duplicate name is
            // found.
            if (!byName.emplace(bone.name, static_cast<int>(read.size())).second)
                Refuse("two bones are named \"" + bone.name + "\"");
            bone.length = Number(b, "length", 0.0f) * scale;
            bone.x = Number(b, "x", 0.0f) * scale;
            bone.y = Number(b, "y", 0.0f) * scale;
            bone.rotation = Number(b, "rotation", 0.0f);
            bone.scaleX = Number(b, "scaleX", 1.0f);
            bone.scaleY = Number(b, "scaleY", 1.0f);
            bone.shearX = Number(b, "shearX", 0.0f);
            bone.shearY = Number(b, "shearY", 0.0f);
            parents.push_back(Text(b, "parent"));
            read.push_back(std::move(bone));
        }
        // -1 stays for a bone that names no parent. More than one such bone is accepted.
        std::vector<int> parentOf(read.size(), -1);
        for (std::size_t i = 0; i < read.size(); ++i)
        {
            if (parents[i].empty()) continue;
            const auto it = byName.find(parents[i]);
            if (it == byName.end())
                Refuse("bone \"" + read[i].name + "\" has an unknown parent \"" + parents[i] + "\"");
            parentOf[i] = it->second;
        }
        // 0 unvisited, 1 on the path, 2 placed.
        std::vector<int> state(read.size(), 0);
        boneIndex.assign(read.size(), -1);
        // Places a bone's parent before the bone itself, by recursion. Meeting a bone in state 1
        // means the walk has come back to one whose parents are still being followed, so the chain
        // is a cycle; a bone that names itself as parent is caught the same way.
        const std::function<void(int)> place = [&](int i)
        {
            if (state[static_cast<std::size_t>(i)] == 2) return;
            if (state[static_cast<std::size_t>(i)] == 1)
                Refuse("the parents of bone \"" + read[static_cast<std::size_t>(i)].name + "\" form a cycle");
            state[static_cast<std::size_t>(i)] = 1;
            if (parentOf[static_cast<std::size_t>(i)] >= 0) place(parentOf[static_cast<std::size_t>(i)]);
            state[static_cast<std::size_t>(i)] = 2;
            // The size before the push is the bone's sorted index. It is recorded only after the
            // parent has been placed, so a parent's index is always lower than its child's.
            boneIndex[static_cast<std::size_t>(i)] = static_cast<int>(data->bones.size());
            data->bones.push_back(read[static_cast<std::size_t>(i)]);
        };
        for (std::size_t i = 0; i < read.size(); ++i)
            place(static_cast<int>(i));
        // A pass of its own translates the parents from document indexes to sorted ones. In the
        // example above the child's parent changes from 1 to 0.
        for (std::size_t i = 0; i < read.size(); ++i)
        {
            BoneData& bone = data->bones[static_cast<std::size_t>(boneIndex[i])];
            bone.parent = parentOf[i] < 0 ? -1 : boneIndex[static_cast<std::size_t>(parentOf[i])];
        }
    }

    // Gives the index in the sorted data->bones, not the document's order, so it is of use only
    // once ReadBones has finished.
    int Bone(const std::string& name) const
    {
        const int i = data->FindBone(name);
        if (i < 0) Refuse("unknown bone \"" + name + "\"");
        return i;
    }

    int Slot(const std::string& name) const
    {
        const int i = data->FindSlot(name);
        if (i < 0) Refuse("unknown slot \"" + name + "\"");
        return i;
    }

    // Slots keep their document order. That order is the setup drawing order that ReadDrawOrder
    // starts from, and the index by which skins and timelines name a slot.
    void ReadSlots(Value list)
    {
        if (list.Size() > maxSlots) Refuse("more than " + std::to_string(maxSlots) + " slots");
        for (const Value s : list)
        {
            if (!s.IsObject()) Refuse("a slot is not an object");
            SlotData slot;
            slot.name = Text(s, "name");
            if (slot.name.empty()) Refuse("a slot has no name");
            if (data->FindSlot(slot.name) >= 0) Refuse("two slots are named \"" + slot.name + "\"");
            // A missing "bone" reads as an empty name, which ReadBones gives to no bone, so a slot
            // must name one.
            slot.bone = Bone(Text(s, "bone"));
            slot.color = ReadColor(s, "color", slot.color);
            slot.attachment = Text(s, "attachment");
            const std::string blend = Text(s, "blend");
            // Other blend names are not refused; they leave the slot with its default blend.
            if (blend == "additive") slot.blend = SlotBlend::Additive;
            data->slots.push_back(std::move(slot));
        }
    }

    // Accepts two layouts: a list of objects with "name" and "attachments", or an object whose
    // member names are the skin names and whose values are the attachments directly. Both end in
    // ReadSkin. A document without skins is accepted.
    void ReadSkins(Value root)
    {
        const Value skins = root.Find("skins");
        if (skins.IsNull()) return;
        if (skins.IsArray())
        {
            for (const Value s : skins)
            {
                if (!s.IsObject()) Refuse("a skin is not an object");
                ReadSkin(Text(s, "name"), Members(s, "attachments"));
            }
        }
        else if (skins.IsObject())
        {
            for (const Value s : skins)
            {
                const std::string name(s.Key());
                if (!s.IsObject()) Refuse("skin \"" + name + "\" is not an object");
                ReadSkin(name, s);
            }
        }
        else
            Refuse("\"skins\" is neither a list nor an object");
        // The default skin first, so that lookups and listings meet it first.
        std::stable_partition(data->skins.begin(), data->skins.end(),
                              [](const engine::Skin& s) { return s.name == "default"; });
    }

    // Expects `slots` to map slot names to objects of attachments. The slots must have been read
    // already, since they set the size of skin.slots and resolve the names.
    void ReadSkin(const std::string& name, Value slots)
    {
        if (name.empty()) Refuse("a skin has no name");
        if (data->FindSkin(name)) Refuse("two skins are named \"" + name + "\"");
        engine::Skin skin;
        skin.name = name;
        // One entry for every slot, even those this skin leaves empty, so that a slot index can be
        // used directly.
        skin.slots.resize(data->slots.size());
        for (const Value attachments : slots)
        {
            const std::string slotName(attachments.Key());
            const int slot = Slot(slotName);
            if (!attachments.IsObject())
                Refuse("the attachments of slot \"" + slotName + "\" are not an object");
            for (const Value a : attachments)
            {
                const std::string attachmentName(a.Key());
                if (!a.IsObject()) Refuse("attachment \"" + attachmentName + "\" is not an object");
                // Counts over all skins, and before the kind is known, so attachments that
                // ReadAttachment skips use up the limit too.
                if (++attachmentCount > maxAttachments)
                    Refuse("more than " + std::to_string(maxAttachments) + " attachments");
                auto attachment = ReadAttachment(slot, attachmentName, a);
                // A skipped kind leaves no entry, not an entry holding null.
                if (attachment)
                    skin.slots[static_cast<std::size_t>(slot)][attachmentName] = std::move(attachment);
            }
        }
        data->skins.push_back(std::move(skin));
    }

    // Null for kinds this runtime does not show (points, paths, clipping, linked meshes).
    std::shared_ptr<const Attachment> ReadAttachment(int slot, const std::string& name, Value a)
    {
        const std::string type = Text(a, "type").empty() ? "region" : Text(a, "type");
        auto attachment = std::make_shared<Attachment>();
        attachment->name = name;
        // Built up front because it opens the messages of the refusals below and of ReadVertices.
        const std::string where = "attachment \"" + name + "\" of slot \"" +
                                  data->slots[static_cast<std::size_t>(slot)].name + "\"";
        if (type == "region" || type == "mesh")
        {
            attachment->kind = type == "region" ? AttachmentKind::Region : AttachmentKind::Mesh;
            // The region's name is looked for in "path", then "name", then the attachment's own
            // name in the skin; the first that is not empty wins.
            attachment->path = Text(a, "path");
            if (attachment->path.empty()) attachment->path = Text(a, "name");
            if (attachment->path.empty()) attachment->path = name;
            attachment->color = ReadColor(a, "color", attachment->color);
            // Without an atlas the region is null, so a region or mesh attachment is refused.
            // Bounding boxes need no atlas and still load.
            attachment->region = atlas ? atlas->FindRegion(attachment->path) : nullptr;
            if (!attachment->region)
                Refuse(where + " names a missing atlas region \"" + attachment->path + "\"");
            attachment->page = &atlas->Pages()[static_cast<std::size_t>(attachment->region->page)];
            // The region's original size stands in for a missing one, and is scaled like a given
            // one.
            attachment->width =
                Number(a, "width", static_cast<float>(attachment->region->originalWidth)) * scale;
            attachment->height =
                Number(a, "height", static_cast<float>(attachment->region->originalHeight)) * scale;
        }
        if (type == "region")
        {
            attachment->x = Number(a, "x", 0.0f) * scale;
            attachment->y = Number(a, "y", 0.0f) * scale;
            attachment->rotation = Number(a, "rotation", 0.0f);
            attachment->scaleX = Number(a, "scaleX", 1.0f);
            attachment->scaleY = Number(a, "scaleY", 1.0f);
            attachment->UpdateRegion();
            return attachment;
        }
        if (type == "mesh")
        {
            const std::vector<float> uvs = Floats(a, "uvs");
            if (uvs.size() % 2 != 0) Refuse(where + ": an odd number of texture coordinates");
            // The texture coordinates set the number of vertices: 8 numbers mean 4 vertices.
            // ReadVertices then holds "vertices" to that count, and the triangles may use only
            // indexes 0 to 3.
            const int count = static_cast<int>(uvs.size() / 2);
            ReadVertices(where, a, count, attachment->vertices);
            for (const Value t : List(a, "triangles"))
            {
                if (!t.IsInteger() || t.Integer() < 0 || t.Integer() >= count)
                    Refuse(where + ": a triangle index outside its " + std::to_string(count) + " vertices");
                attachment->triangles.push_back(static_cast<unsigned>(t.Integer()));
            }
            if (attachment->triangles.size() % 3 != 0) Refuse(where + ": triangle indexes not in threes");
            attachment->UpdateMeshUvs(uvs);
            return attachment;
        }
        if (type == "boundingbox")
        {
            attachment->kind = AttachmentKind::BoundingBox;
            // The fallback of -1 sends a missing count into the refusal below, together with
            // negative and fractional ones.
            const float count = Number(a, "vertexCount", -1.0f);
            if (count < 0.0f || count != std::floor(count)) Refuse(where + ": no whole \"vertexCount\"");
            // Compared while still a float, so that the conversion to int further down gets a
            // value already known to be small enough.
            if (count > static_cast<float>(SkeletonJson::maxAttachmentVertices))
                Refuse(where + ": more than " + std::to_string(SkeletonJson::maxAttachmentVertices) +
                       " vertices");
            attachment->color = ReadColor(a, "color", attachment->color);
            ReadVertices(where, a, static_cast<int>(count), attachment->vertices);
            return attachment;
        }
        return nullptr;
    }

    // Reads either layout of "vertices" and tells them apart by length alone. Plain vertices are
    // x, y pairs. A weighted vertex is a bone count followed by bone, x, y and weight for each
    // bone, so it takes at least five numbers and a weighted list can never have the plain length:
    // 4 vertices are 8 numbers plain and at least 20 weighted.
    void ReadVertices(const std::string& where, Value a, int count, VertexWeights& out)
    {
        if (count > SkeletonJson::maxAttachmentVertices)
            Refuse(where + ": more than " + std::to_string(SkeletonJson::maxAttachmentVertices) +
                   " vertices");
        const std::vector<float> v = Floats(a, "vertices");
        out.vertexCount = count;
        if (v.size() == static_cast<std::size_t>(count) * 2)
        {
            out.positions = v;
            for (float& p : out.positions)
                p *= scale;
            return;
        }
        // With scale 2, the vertex 2, 0, 1, 2, 0.5, 3, 4, 5, 0.5 adds 2, boneIndex[0],
        // boneIndex[3] to out.bones and 2, 4, 0.5, 8, 10, 0.5 to out.positions.
        out.weighted = true;
        std::size_t i = 0;
        for (int vertex = 0; vertex < count; ++vertex)
        {
            if (i >= v.size()) Refuse(where + ": fewer weighted vertices than " + std::to_string(count));
            const float bones = v[i++];
            // Makes sure that all four numbers of each bone are there before the loop below reads
            // them without further checks. A vertex bound to no bone is refused as well.
            if (bones < 1.0f || bones != std::floor(bones) ||
                i + static_cast<std::size_t>(bones) * 4 > v.size())
                Refuse(where + ": a weighted vertex does not match its bone count");
            out.bones.push_back(static_cast<int>(bones));
            for (int k = 0; k < static_cast<int>(bones); ++k, i += 4)
            {
                const float bone = v[i];
                if (bone < 0.0f || bone != std::floor(bone) || bone >= static_cast<float>(boneIndex.size()))
                    Refuse(where + ": a weight names bone " + std::to_string(bone) +
                           ", which does not exist");
                // The document numbers bones in its own order, while the rest of the data uses the
                // sorted one. Without this step, vertices would follow the wrong bones whenever
                // sorting moved any.
                out.bones.push_back(boneIndex[static_cast<std::size_t>(bone)]);
                out.positions.push_back(v[i + 1] * scale);
                out.positions.push_back(v[i + 2] * scale);
                out.positions.push_back(v[i + 3]);
            }
        }
        // Numbers left over mean that the list and the vertex count disagree, so everything read
        // from it would be doubtful.
        if (i != v.size())
            Refuse(where + ": more vertex numbers than " + std::to_string(count) + " vertices");
    }

    // Holds the definitions with their default values; the event keys of animations refer to them
    // and may override some of these.
    void ReadEvents(Value events)
    {
        for (const Value e : events)
        {
            const std::string name(e.Key());
            if (!e.IsObject()) Refuse("event \"" + name + "\" is not an object");
            EventData event;
            event.name = name;
            event.intValue = static_cast<int>(Number(e, "int", 0.0f));
            event.floatValue = Number(e, "float", 0.0f);
            event.stringValue = Text(e, "string");
            event.audioPath = Text(e, "audio");
            event.volume = Number(e, "volume", 1.0f);
            event.balance = Number(e, "balance", 0.0f);
            data->events.push_back(std::move(event));
        }
    }

    // Sets the curve from this key. A missing curve, or a text other than "stepped", leaves the
    // frame's default.
    void ReadCurve(Value key, KeyFrame& frame)
    {
        const Value curve = key.Find("curve");
        if (curve.IsNull()) return;
        if (curve.IsString())
        {
            if (curve.Text() == "stepped") frame.curve = CurveType::Stepped;
            return;
        }
        float c[4];
        if (curve.IsArray())
        {
            const std::vector<float> values = Floats(key, "curve");
            if (values.size() != 4) Refuse("a curve of " + std::to_string(values.size()) + " numbers, not 4");
            std::copy(values.begin(), values.end(), c);
        }
        else if (curve.IsNumber())
        {
            // In this form "curve" holds only the first number and the others are members of the
            // key. Those left out give 0, 1, 1.
            c[0] = curve.Float();
            c[1] = Number(key, "c2", 0.0f);
            c[2] = Number(key, "c3", 1.0f);
            c[3] = Number(key, "c4", 1.0f);
        }
        else
            Refuse("a curve that is neither \"stepped\", a list nor a number");
        frame.curve = CurveType::Bezier;
        // The x values run along time. Kept within 0 to 1, they stop the curve from turning back
        // in time. The y values are free, so a curve may overshoot its end values.
        frame.cx1 = std::clamp(c[0], 0.0f, 1.0f);
        frame.cy1 = c[1];
        frame.cx2 = std::clamp(c[2], 0.0f, 1.0f);
        frame.cy2 = c[3];
    }

    // The keys' times, in order; each key is handed to `read` with its frame.
    void ReadKeys(Value keys, const std::string& where, Timeline& timeline,
                  const std::function<void(Value, KeyFrame&)>& read)
    {
        if (!keys.IsArray()) Refuse(where + " is not a list of keys");
        // Counted before any key is read, so an oversized list is refused without being stored.
        keyCount += keys.Size();
        if (keyCount > maxKeys) Refuse("more than " + std::to_string(maxKeys) + " keys");
        for (Value key : keys)
        {
            if (!key.IsObject()) Refuse(where + ": a key is not an object");
            KeyFrame frame;
            frame.time = Number(key, "time", 0.0f);
            // Equal times are allowed; only a step backwards or a negative time is refused. Later
            // code here relies on this order when it takes the last frame's time as the largest.
            if (frame.time < 0.0f || (!timeline.frames.empty() && frame.time < timeline.frames.back().time))
                Refuse(where + ": keys out of time order");
            ReadCurve(key, frame);
            // Runs after the time and curve are set and before the frame is stored. A callback can
            // thus use frame.time or override the curve, and whatever it appends to the timeline
            // gets the same index as its frame.
            read(key, frame);
            timeline.frames.push_back(frame);
        }
    }

    // Builds the animation apart and adds it to the data at the very end. Timelines of kinds not
    // handled here are skipped without reading their keys, but an unknown bone, slot or event name
    // refuses the document.
    void ReadAnimation(const std::string& name, Value a)
    {
        if (!a.IsObject()) Refuse("animation \"" + name + "\" is not an object");
        if (data->FindAnimation(name)) Refuse("two animations are named \"" + name + "\"");
        Animation animation;
        animation.name = name;
        const std::string where = "animation \"" + name + "\"";
        for (const Value timelines : Members(a, "bones"))
        {
            const std::string boneName(timelines.Key());
            const int bone = Bone(boneName);
            if (!timelines.IsObject())
                Refuse(where + ": the timelines of bone \"" + boneName + "\" are not an object");
            for (const Value keys : timelines)
            {
                const std::string kind(keys.Key());
                Timeline t;
                t.target = bone;
                const std::string at = where + ", bone \"" + boneName + "\", " + kind;
                if (kind == "rotate")
                {
                    t.kind = TimelineKind::Rotate;
                    ReadKeys(keys, at, t,
                             [](Value k, KeyFrame& f) {
                                 // The angle may stand under either name; "angle" wins when both
                                 // are present.
                                 f.values[0] =
                                     Has(k, "angle") ? Number(k, "angle", 0.0f) : Number(k, "value", 0.0f);
                             });
                }
                else if (kind == "translate" || kind == "scale" || kind == "shear")
                {
                    t.kind = kind == "translate" ? TimelineKind::Translate
                             : kind == "scale"   ? TimelineKind::Scale
                                                 : TimelineKind::Shear;
                    // A key that leaves out an axis means no change on it, which is 1 for a scale
                    // and 0 for the others. Only translations are lengths, so only they take the
                    // document's scale.
                    const float fallback = kind == "scale" ? 1.0f : 0.0f;
                    const float factor = kind == "translate" ? scale : 1.0f;
                    ReadKeys(keys, at, t,
                             [&](Value k, KeyFrame& f)
                             {
                                 f.values[0] = Number(k, "x", fallback) * factor;
                                 f.values[1] = Number(k, "y", fallback) * factor;
                             });
                }
                else
                    continue;
                animation.timelines.push_back(std::move(t));
            }
        }
        for (const Value timelines : Members(a, "slots"))
        {
            const std::string slotName(timelines.Key());
            const int slot = Slot(slotName);
            if (!timelines.IsObject())
                Refuse(where + ": the timelines of slot \"" + slotName + "\" are not an object");
            for (const Value keys : timelines)
            {
                const std::string kind(keys.Key());
                Timeline t;
                t.target = slot;
                const std::string at = where + ", slot \"" + slotName + "\", " + kind;
                if (kind == "color")
                {
                    t.kind = TimelineKind::Color;
                    ReadKeys(keys, at, t,
                             [](Value k, KeyFrame& f)
                             {
                                 const Color c = ReadColor(k, "color", Color{1.0f, 1.0f, 1.0f, 1.0f});
                                 f.values[0] = c.r, f.values[1] = c.g, f.values[2] = c.b, f.values[3] = c.a;
                             });
                }
                else if (kind == "attachment")
                {
                    t.kind = TimelineKind::Attachment;
                    ReadKeys(keys, at, t,
                             [&](Value k, KeyFrame& f)
                             {
                                 // Attachment names cannot be blended, so this overrides whatever
                                 // curve ReadCurve found in the key.
                                 f.curve = CurveType::Stepped;
                                 // One name per frame, at the same index. A missing or null name
                                 // is stored as an empty text.
                                 t.names.push_back(Text(k, "name"));
                             });
                }
                else
                    continue;
                animation.timelines.push_back(std::move(t));
            }
        }
        // Both spellings are accepted; the second is looked up only when the first is missing or
        // null.
        Value drawOrder = a.Find("drawOrder");
        if (drawOrder.IsNull()) drawOrder = a.Find("draworder");
        if (!drawOrder.IsNull())
        {
            Timeline t;
            t.kind = TimelineKind::DrawOrder;
            ReadKeys(drawOrder, where + ", draw order", t,
                     [&](Value k, KeyFrame&) { t.drawOrders.push_back(ReadDrawOrder(where, k)); });
            animation.timelines.push_back(std::move(t));
        }
        const Value events = List(a, "events");
        if (!events.Empty())
        {
            Timeline t;
            t.kind = TimelineKind::Event;
            ReadKeys(events, where + ", events", t,
                     [&](Value k, KeyFrame& f)
                     {
                         const std::string eventName = Text(k, "name");
                         // Each event keeps this pointer in e.data, so the definitions must be
                         // complete before any animation is read, as Read arranges.
                         const EventData* definition = data->FindEvent(eventName);
                         if (!definition) Refuse(where + ": unknown event \"" + eventName + "\"");
                         Event e;
                         e.data = definition;
                         e.time = f.time;
                         e.intValue =
                             Has(k, "int") ? static_cast<int>(Number(k, "int", 0.0f)) : definition->intValue;
                         // Values the key leaves out come from the definition. For "string" an
                         // explicit empty text counts as given and replaces the definition's; the
                         // audio settings are taken from the definition in any case.
                         e.floatValue = Number(k, "float", definition->floatValue);
                         e.stringValue = Has(k, "string") ? Text(k, "string") : definition->stringValue;
                         e.audioPath = definition->audioPath;
                         e.volume = definition->volume;
                         e.balance = definition->balance;
                         t.events.push_back(std::move(e));
                     });
            animation.timelines.push_back(std::move(t));
        }
        // Frames are in time order, so the last frame of each timeline is its latest. A timeline
        // without keys has no last frame and is passed over.
        for (const Timeline& t : animation.timelines)
            if (!t.frames.empty()) animation.duration = std::max(animation.duration, t.frames.back().time);
        data->animations.push_back(std::move(animation));
    }

    // The whole drawing order that a key's offsets make of the setup order; empty for setup.
    std::vector<int> ReadDrawOrder(const std::string& where, Value key)
    {
        const Value offsets = List(key, "offsets");
        if (offsets.Empty()) return {};
        const int n = static_cast<int>(data->slots.size());
        // Indexed by drawing position and holding slot indexes; -1 marks a position not yet taken.
        std::vector<int> order(static_cast<std::size_t>(n), -1);
        std::vector<int> unchanged;
        // The next slot in setup order not yet dealt with. Slots passed over on the way to a named
        // one are collected in `unchanged`.
        int original = 0;
        for (Value o : offsets)
        {
            if (!o.IsObject()) Refuse(where + ": a draw-order offset is not an object");
            const int slot = Slot(Text(o, "slot"));
            // After a slot is handled `original` stands one past it, so this refuses a slot named
            // twice as well as one out of order.
            if (slot < original) Refuse(where + ": draw-order offsets not in slot order");
            while (original != slot)
                unchanged.push_back(original++);
            const float offset = Number(o, "offset", 0.0f);
            const int target = original + static_cast<int>(offset);
            // A target must be a whole number of places away, inside the list and not yet claimed
            // by another slot.
            if (offset != std::floor(offset) || target < 0 || target >= n ||
                order[static_cast<std::size_t>(target)] != -1)
                Refuse(where + ": a draw-order offset that does not fit the " + std::to_string(n) + " slots");
            order[static_cast<std::size_t>(target)] = original++;
        }
        while (original < n)
            unchanged.push_back(original++);
        // The unmoved slots fill the gaps from the back, which keeps their relative order. With 4
        // slots and slot 1 moved by 2, order[3] is 1 and `unchanged` is 0, 2, 3, so the result is
        // 0, 2, 3, 1. There are exactly as many gaps as unmoved slots, so back() always has an
        // element.
        for (int i = n - 1; i >= 0; --i)
        {
            if (order[static_cast<std::size_t>(i)] != -1) continue;
            order[static_cast<std::size_t>(i)] = unchanged.back();
            unchanged.pop_back();
        }
        return order;
    }

    std::shared_ptr<const Atlas> atlas;
    float scale;
    // Under construction until Read returns. The lookups in Bone, Slot and the event keys search
    // what it holds so far.
    std::shared_ptr<SkeletonData> data;
    std::vector<int> boneIndex; // document order -> sorted order
    std::size_t attachmentCount = 0;
    std::size_t keyCount = 0;
};

} // namespace

// Returns null on any failure, with the reason logged and, if `error` is given, stored there. On
// success `error` is left untouched. The parsed document lives only inside the branch that reads
// it; the helpers copy texts into strings, so the result does not depend on it.
std::shared_ptr<const SkeletonData>
SkeletonJson::Read(std::string_view json, std::shared_ptr<const Atlas> atlas, float scale, std::string* error)
{
    std::string why;
    std::shared_ptr<const SkeletonData> result;
    // The finite check comes first because NaN would pass the comparison with 0.
    if (!std::isfinite(scale) || scale <= 0.0f)
        why = "the scale " + std::to_string(scale) + " is not a positive number";
    else if (const std::unique_ptr<SkeletonDocument> document = SkeletonDocument::Parse(json, why))
    {
        try
        {
            // `result` is assigned only when the whole read succeeds, so an exception leaves it
            // null and leads to the report below.
            result = Reader(std::move(atlas), scale).Read(document->Root());
        }
        catch (const Refused& refused)
        {
            why = refused.what();
        }
        catch (const std::exception& e)
        {
            why = std::string("unreadable: ") + e.what();
        }
    }
    if (!result)
    {
        Log::Warning("Skeleton document refused: " + why);
        if (error) *error = why;
    }
    return result;
}

} // namespace engine
