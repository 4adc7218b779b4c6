// The shader name map: lookups with old names and hidden engine shaders,
// and its file form.

#include "Runtime/Graphics/GraphicsClasses.h"
#include "Runtime/Graphics/ScriptMapper.h"
#include "Runtime/Shaders/Shader.h"
#include "Tests/Support/ObjectModelTestEnvironment.h"
#include "TextureTestSupport.h"

namespace
{
// Kept only for its side effect: the initializer runs before any test body, and && skips the
// second class if adding the first returns false.
const bool s_ShaderClassesRegistered = AddObjectModelTestClass(&Shader::RegisterClass) &&
                                        AddObjectModelTestClass(&ScriptMapper::RegisterClass);

// Without a graphics device a shader is never compiled: only its name counts here.
Shader* NewShader(int flags = 0)
{
    auto* shader = CreateObject<Shader>(kAfterLoadCreatedInCode, kMemBaseObject);
    shader->SetObjectFlags(flags);
    return shader;
}

// Three shaders share "Diffuse", and the visible one is found although one with flag 13 is added
// before it and another after it. Among the two visible "Twice" shaders the larger instance ID
// wins. " Glossy" reaches specular only with its leading space, so an old name has to match
// exactly.
TEST(ScriptMapper, LookupsPreferVisibleShadersAndFollowOldNames)
{
    auto* mapper = CreateObject<ScriptMapper>(kAfterLoadCreatedInCode, kMemBaseObject);
    Shader* specular = NewShader();
    Shader* hiddenDiffuse = NewShader(13);
    Shader* diffuse = NewShader();
    Shader* newerDiffuse = NewShader(13);
    Shader* lowerA = NewShader();
    Shader* lowerB = NewShader();
    mapper->AddShader(specular, "Specular");
    mapper->AddShader(hiddenDiffuse, "Diffuse");
    mapper->AddShader(diffuse, "Diffuse");
    mapper->AddShader(newerDiffuse, "Diffuse");
    mapper->AddShader(lowerA, "Twice");
    mapper->AddShader(lowerB, "Twice");
    // Instance IDs made at run time count down: lowerA's is the larger.
    ASSERT_GT(lowerA->GetInstanceID(), lowerB->GetInstanceID());
    const struct
    {
        const char* name;
        Shader* expected;
    } cases[] = {
        {" Glossy", specular},
        {"Glossy", nullptr},
        {"Diffuse", diffuse},
        {" Diffuse", diffuse},
        {"Twice", lowerA},
        {"Specular", specular},
        {"Alpha/Glossy", nullptr},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(mapper->FindShader(c.name), c.expected);
    }
    EXPECT_TRUE(mapper->RemoveShader(diffuse->GetInstanceID()));
    EXPECT_FALSE(mapper->RemoveShader(diffuse->GetInstanceID()));
    // Among hidden shaders the order turns round: newerDiffuse was created after hiddenDiffuse, so
    // its instance ID is the smaller, and it is the one found.
    EXPECT_EQ(mapper->FindShader("Diffuse"), newerDiffuse) << "all hidden: the first wins";
    for (Shader* object : {specular, hiddenDiffuse, diffuse, newerDiffuse, lowerA, lowerB})
        DeleteObject(object);
    // Specular was never removed from the map, so its entry still has to lead to null once the
    // object is gone.
    EXPECT_EQ(mapper->FindShader("Specular"), nullptr) << "a destroyed shader no longer resolves";
    DeleteObject(mapper);
}

TEST(ScriptMapper, AFileWithAShaderTwiceKeepsTheFirstName)
{
    Shader* shader = NewShader();
    auto* mapper = CreateObject<ScriptMapper>(kAfterLoadCreatedInCode, kMemBaseObject);
    mapper->AddShader(shader, "First");
    std::vector<uint8_t> bytes = WriteObjectBytes(*mapper);
    // One pair: count 1, the reference, then the name. Append a second pair
    // for the same reference, named "Later", and count 2.
    const std::vector<uint8_t> pair(bytes.begin() + 4, bytes.end());
    ASSERT_EQ(bytes[0], 1);
    // The count is a little-endian int below 256, so changing its lowest byte is enough.
    bytes[0] = 2;
    std::vector<uint8_t> later = pair;
    const char laterName[] = {5, 0, 0, 0, 'L', 'a', 't', 'e', 'r', 0, 0, 0};
    // The first eight bytes are the reference. Cutting there drops "First", and the new name
    // follows as a length of 5, five letters and three bytes of padding.
    later.resize(8);
    later.insert(later.end(), laterName, laterName + sizeof(laterName));
    bytes.insert(bytes.end(), later.begin(), later.end());
    auto* back = CreateObject<ScriptMapper>(kAfterLoadCreatedInCode, kMemBaseObject);
    ReadObjectBytes(*back, bytes);
    ASSERT_EQ(back->GetShaders().size(), 1u);
    EXPECT_EQ(back->GetShaders().begin()->second, "First");
    DeleteObject(back);
    DeleteObject(mapper);
    DeleteObject(shader);
}
} // namespace
