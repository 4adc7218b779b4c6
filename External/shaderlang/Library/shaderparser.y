/* The shader language grammar: LALR(1), one parse per context. Actions run
   in source order and matter through three pieces of state: the stack of
   render states, the pass's program slots and the skip flag of the
   sub-program being read. */

%code requires {
#include "External/shaderlang/Library/shaderscanner.h"

namespace ShaderLang
{
struct ShaderParseContext;
}
}

%code {
#include <cctype>
#include <climits>
#include <cmath>
#include <string>
#include <string_view>

#include "External/shaderlang/Library/fastpropertyname.h"
#include "External/shaderlang/Library/parsermodel.h"
#include "External/shaderlang/Library/shadererrors.h"
#include "External/shaderlang/Library/shaderkeywords.h"
#include "External/shaderlang/Library/shaderparser.h"
#include "External/shaderlang/Library/shadertags.h"

namespace ShaderLang
{
struct ShaderParseContext
{
    ShaderParseContext(ShaderErrors& errorList, int platformKind) : scanner(errorList), errors(errorList), platform(platformKind) {}

    ShaderScanner scanner;
    ShaderErrors& errors;
    int platform;
    ParserShader* shader = nullptr;
    // The outermost state at the bottom; "Category", "SubShader", "Pass",
    // "Material" and "Fog" push a copy of the top and pop it at "}".
    std::vector<std::unique_ptr<ParserShaderState>> states;
    std::unique_ptr<ParserProgramArray> programSlots[ParserPass::kProgramSlotCount];
    bool skipSubProgram = false;

    // What the construct being read collects; none of them nests.
    ParserTexEnv texEnv;
    std::vector<std::unique_ptr<ParserBasePass>> passes;
    std::vector<ParserTexStage> textureStages;
    ParserTexStage textureStage;
    std::unique_ptr<ParserGrabPass> grabPass;
    ShaderTagMap tags;
    ParserBindChannels bindings;
    std::unique_ptr<ParserProgramArray> programs;
    std::unique_ptr<ParserProgram> program;
    ShaderKeywordMask keywords = 0;

    ParserShaderState& State() { return *states.back(); }
    ParserShaderState& StateBelow() { return *states[states.size() - 2]; }
    void PushState() { states.push_back(std::make_unique<ParserShaderState>(State())); }
    void PopState() { states.pop_back(); }
    void AddError(const std::string& message) { errors.AddShaderError(message, scanner.GetLine(), false); }
};
}

using namespace ShaderLang;

namespace
{
std::string Text(const TokenText& text)
{
    return std::string(text.data, text.length);
}

std::string UpperCased(const TokenText& text)
{
    std::string result = Text(text);
    for (char& c : result)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return result;
}

int32_t PropertyID(const TokenText& text)
{
    return FastPropertyName(text.View()).index;
}

// A number used as a count or an index: truncated toward zero, held inside
// the int range (a text may write any number of digits).
int Truncated(float number)
{
    if (std::isnan(number))
        return 0;
    if (number >= 2147483647.0f)
        return INT_MAX;
    if (number <= -2147483648.0f)
        return INT_MIN;
    return static_cast<int>(number);
}

FloatRef ToFloatRef(const RawFloatRef& raw)
{
    FloatRef ref;
    ref.val = raw.val;
    ref.name = raw.name;
    return ref;
}

VectorRef ToVectorRef(const RawVectorRef& raw)
{
    VectorRef ref;
    ref.x = ToFloatRef(raw.x);
    ref.y = ToFloatRef(raw.y);
    ref.z = ToFloatRef(raw.z);
    ref.w = ToFloatRef(raw.w);
    ref.name = raw.name;
    return ref;
}

bool PassCountAllowed(ShaderParseContext& context)
{
    if (context.passes.size() <= static_cast<size_t>(kMaxPassesPerSubShader))
        return true;
    context.AddError("Shader has a subshader of more than " + std::to_string(kMaxPassesPerSubShader) + " passes");
    return false;
}

RawFloatRef Constant(float value)
{
    return RawFloatRef{value, -1};
}

// Combiner word: bits 0-7 second source, 8-15 operation, 16-23 first
// source, 24-31 scale.
uint32_t Combiner(int first, int operation, int second)
{
    return (static_cast<uint32_t>(first & 0xFF) << 16) | (static_cast<uint32_t>(operation & 0xFF) << 8) |
           static_cast<uint32_t>(second & 0xFF);
}
constexpr uint32_t kAlphaSources = 0x00040004u;

void MergeTags(ShaderTagMap& into, const ShaderTagMap& tags)
{
    // A key already present keeps its value.
    into.insert(tags.begin(), tags.end());
}

void AddFloatParam(ShaderParseContext& context, float index, const TokenText& name, int dimension)
{
    if (!context.program)
        return;
    ParserFloatParam param{Text(name), Truncated(index), dimension};
    ParserProgram& program = *context.program;
    if (program.constBuffers.empty())
        program.floatParams.push_back(std::move(param));
    else
        program.constBuffers.back().vectorParams.push_back(std::move(param));
}

void AddMatrixParam(ShaderParseContext& context, float index, const TokenText& name, int rows)
{
    if (!context.program)
        return;
    ParserMatrixParam param{Text(name), Truncated(index), rows};
    ParserProgram& program = *context.program;
    if (program.constBuffers.empty())
        program.matrixParams.push_back(std::move(param));
    else
        program.constBuffers.back().matrixParams.push_back(std::move(param));
}

void AddTextureParam(ShaderParseContext& context, int unit, const TokenText& name, int dimension)
{
    if (context.program)
        context.program->textureParams.push_back(ParserTextureParam{Text(name), unit, dimension});
}

void BeginSubProgram(ShaderParseContext& context, const TokenText* name)
{
    if (name)
    {
        const char* platformText = GetSubProgramPlatformText(context.platform);
        context.skipSubProgram = context.platform == kPlatformDroppingEveryNamedSubProgram ||
                                 (platformText && name->View().find(platformText) == std::string_view::npos);
    }
    if (!context.skipSubProgram)
        context.program = std::make_unique<ParserProgram>();
}

void EndSubProgram(ShaderParseContext& context)
{
    if (context.program)
        context.programs->push_back(std::move(context.program));
    context.skipSubProgram = false;
}

void StoreProgram(ShaderParseContext& context, const TokenText& type)
{
    const std::string typeText = Text(type);
    const int slot = typeText == "vp"   ? ParserPass::kProgramSlotVertex
                     : typeText == "fp" ? ParserPass::kProgramSlotFragment
                                        : ParserPass::kProgramSlotUnused;
    if (slot == ParserPass::kProgramSlotUnused)
    {
        context.AddError("Shader program had errors");
        context.programs.reset();
        return;
    }
    if (context.programSlots[slot])
        context.AddError("Shader program of type '" + typeText + "' already exists");
    context.programSlots[slot] = std::move(context.programs);
}

void ClearProgramSlots(ShaderParseContext& context)
{
    for (std::unique_ptr<ParserProgramArray>& slot : context.programSlots)
        slot.reset();
}

void AddTextureProperty(ShaderParseContext& context, const TokenText& name, const TokenText& description,
                        int dimension, const TokenText& defaultTexture)
{
    ParserProperty property;
    property.name = Text(name);
    property.description = Text(description);
    property.kind = kParserPropertyTexture;
    property.texEnv = context.texEnv;
    property.texEnv.defaultTextureName = Text(defaultTexture);
    property.texEnv.dimension = dimension;
    context.shader->properties.push_back(std::move(property));
}

void AddProperty(ShaderParseContext& context, const TokenText& name, const TokenText& description, int kind,
                 const float (&values)[4])
{
    ParserProperty property;
    property.name = Text(name);
    property.description = Text(description);
    property.kind = kind;
    for (int i = 0; i < 4; ++i)
        property.values[i] = values[i];
    context.shader->properties.push_back(std::move(property));
}
}

#define YYINITDEPTH ShaderLang::kParserInitialStackDepth
#define YYMAXDEPTH ShaderLang::kParserMaximumStackDepth

static int yylex(YYSTYPE* value, ShaderParseContext& context);
static void yyerror(ShaderParseContext& context, const char* message);
}

%define api.pure full
%define api.prefix {shaderlang_yy}
%define api.token.prefix {TOK_}
%define api.value.type {union ShaderLang::ShaderTokenValue}
%param {ShaderLang::ShaderParseContext& context}
%token-table

%token SHADER "Shader" PROPERTIES "Properties" SUBSHADER "SubShader" CATEGORY "Category"
%token PASS "Pass" USEPASS "UsePass" GRABPASS "GrabPass" FALLBACK "Fallback" DEPENDENCY "Dependency"
%token TAGS "Tags" NAME "Name" LOD "LOD" RANGE "Range" BINDCHANNELS "BindChannels"
%token SEPARATESPECULAR "SeparateSpecular" OFFSET "Offset" ZWRITE "ZWrite" ALPHATOMASK "AlphaToMask"
%token CULL "Cull" MATERIAL "Material" AMBIENT "Ambient" DIFFUSE "Diffuse" SPECULAR "Specular"
%token EMISSION "Emission" SHININESS "Shininess" BLEND "Blend" BLENDOP "BlendOp" COLOR "Color"
%token LIGHTING "Lighting" PROGRAM "Program" SUBPROGRAM "SubProgram" FLOAT "Float" VECTOR "Vector"
%token MATRIX "Matrix" KEYWORDS "Keywords" CONSTBUFFER "ConstBuffer" BINDCB "BindCB"
%token ON "On" OFF "Off" BIND "Bind" ZTEST "ZTest" ALPHATEST "AlphaTest" COLORMASK "ColorMask"
%token FOG "Fog" COLORMATERIAL "ColorMaterial" SETTEXTURE "SetTexture" MODE "Mode" DENSITY "Density"
%token COMBINE "combine" CONSTANTCOLOR "ConstantColor" ONE "One" QUAD "Quad" DOUBLE "Double"
%token LERP "Lerp" DOT3 "Dot3" DOT3RGBA "Dot3RGBA" LIGHTMAPMODE "LightmapMode" TEXGEN "TexGen"

%token <integer> CullValue BlendFactorValue BlendOpValue DimensionValue CompareValue ColorMaskValue
%token <integer> FogModeValue ColorMaterialValue SourceValue TexGenValue ChannelValue
%token <text> Identifier String BracketName
%token <number> Number

%type <integer> onOff combinerSource combinerScale
%type <word> combinerExpression combinerOperation
%type <floatRef> floatValue
%type <vectorRef> colorValue
%type <vector> vectorValue

%%

shader
    : SHADER String
        {
            context.shader->name = Text($2);
            SetCurrentShaderName(context.shader->name);
        }
      '{' propertiesBlock shaderBody '}'
    ;

shaderBody
    : %empty
    | shaderBody shaderBodyItem
    ;

shaderBodyItem
    : CATEGORY '{' { context.PushState(); } stateList shaderBody '}' { context.PopState(); }
    | subShader
    | FALLBACK String { context.shader->fallbackName = Text($2); }
    | FALLBACK String ',' Number { context.shader->fallbackName = Text($2); }
    | FALLBACK OFF { context.shader->fallbackOff = true; }
    | DEPENDENCY String '=' String { context.shader->dependencies.emplace_back(Text($2), Text($4)); }
    ;

subShader
    : SUBSHADER '{'
        {
            context.PushState();
            context.passes.clear();
        }
      passList '}'
        {
            auto subShader = std::make_unique<ParserSubShader>();
            subShader->tags = context.State().tags;
            subShader->lod = context.State().lod;
            subShader->passes = std::move(context.passes);
            context.passes.clear();
            context.shader->subShaders.push_back(std::move(subShader));
            context.PopState();
            if (context.shader->subShaders.size() > static_cast<size_t>(kMaxSubShaders))
            {
                context.AddError("Shader has more than " + std::to_string(kMaxSubShaders) + " subshaders");
                YYABORT;
            }
        }
    ;

passList
    : stateList pass { if (!PassCountAllowed(context)) YYABORT; }
    | passList stateList pass { if (!PassCountAllowed(context)) YYABORT; }
    ;

pass
    : PASS '{'
        {
            context.PushState();
            ClearProgramSlots(context);
            context.textureStages.clear();
        }
      stateList textureStageList '}'
        {
            auto pass = std::make_unique<ParserPass>();
            pass->state = context.State();
            pass->textureStages = std::move(context.textureStages);
            context.textureStages.clear();
            for (int slot = 0; slot < ParserPass::kProgramSlotCount; ++slot)
                pass->programs[slot] = std::move(context.programSlots[slot]);
            ClearProgramSlots(context);
            context.passes.push_back(std::move(pass));
            context.PopState();
        }
    | GRABPASS '{' { context.grabPass = std::make_unique<ParserGrabPass>(); } grabPassBody '}'
        { context.passes.push_back(std::move(context.grabPass)); }
    | USEPASS String
        {
            auto usePass = std::make_unique<ParserUsePass>();
            usePass->passName = Text($2);
            context.passes.push_back(std::move(usePass));
        }
    ;

grabPassBody
    : %empty
    | grabPassBody grabPassItem
    ;

grabPassItem
    : TAGS '{' { context.tags.clear(); } tagList '}' { MergeTags(context.grabPass->tags, context.tags); }
    | NAME String { context.grabPass->name = UpperCased($2); }
    | String { context.grabPass->textureName = Text($1); }
    ;

propertiesBlock
    : %empty
    | PROPERTIES '{' propertyList '}'
    ;

propertyList
    : %empty
    | propertyList property
    ;

property
    : Identifier '(' String ',' COLOR ')' '=' vectorValue
        { AddProperty(context, $1, $3, kParserPropertyColor, $8); }
    | Identifier '(' String ',' VECTOR ')' '=' vectorValue
        { AddProperty(context, $1, $3, kParserPropertyVector, $8); }
    | Identifier '(' String ',' FLOAT ')' '=' vectorValue
        { AddProperty(context, $1, $3, kParserPropertyVector, $8); }
    | Identifier '(' String ',' FLOAT ')' '=' Number
        {
            const float values[4] = {$8, 0.0f, 0.0f, 0.0f};
            AddProperty(context, $1, $3, kParserPropertyFloat, values);
        }
    | Identifier '(' String ',' RANGE '(' Number ',' Number ')' ')' '=' Number
        {
            const float values[4] = {$13, $7, $9, 0.0f};
            AddProperty(context, $1, $3, kParserPropertyRange, values);
        }
    | Identifier '(' String ',' DimensionValue ')' '=' String { context.texEnv = ParserTexEnv(); } textureBlockOption
        { AddTextureProperty(context, $1, $3, $5, $8); }
    ;

textureBlockOption
    : %empty
    | '{' textureBlock '}'
    ;

textureBlock
    : %empty
    | textureBlock textureBlockItem
    ;

/* A dimension written in the block has no effect: the property's type
   sets the dimension afterwards. */
textureBlockItem
    : TEXGEN TexGenValue { context.texEnv.texGen = $2; }
    | MATRIX BracketName { context.texEnv.matrixName = Text($2); }
    | LIGHTMAPMODE
    | DimensionValue
    ;

vectorValue
    : '(' Number ',' Number ',' Number ',' Number ')'
        { $$[0] = $2; $$[1] = $4; $$[2] = $6; $$[3] = $8; }
    | '(' Number ',' Number ',' Number ')'
        { $$[0] = $2; $$[1] = $4; $$[2] = $6; $$[3] = 1.0f; }
    ;

stateList
    : %empty
    | stateList stateCommand
    ;

stateCommand
    : LOD Number { context.State().lod = Truncated($2); }
    | NAME String { context.State().name = UpperCased($2); }
    | TAGS '{' { context.tags.clear(); } tagList '}' { MergeTags(context.State().tags, context.tags); }
    | BINDCHANNELS '{' { context.bindings.Init(); } bindingList '}' { context.State().bindings.Merge(context.bindings); }
    | MATERIAL '{' { context.PushState(); } materialList '}'
        {
            const ParserShaderState& material = context.State();
            ParserShaderState& below = context.StateBelow();
            below.ambient = material.ambient;
            below.diffuse = material.diffuse;
            below.specular = material.specular;
            below.emission = material.emission;
            below.shininess = material.shininess;
            context.PopState();
        }
    | FOG '{' { context.PushState(); } fogList '}'
        {
            const ParserShaderState& fog = context.State();
            ParserShaderState& below = context.StateBelow();
            below.fogStart = fog.fogStart;
            below.fogEnd = fog.fogEnd;
            below.fogDensity = fog.fogDensity;
            below.fogColor = fog.fogColor;
            below.fogMode = fog.fogMode;
            context.PopState();
        }
    | COLOR colorValue { context.State().color = ToVectorRef($2); }
    | LIGHTING onOff { context.State().lighting = $2; }
    | ALPHATOMASK onOff { context.State().alphaToMask = $2; }
    | SEPARATESPECULAR onOff { context.State().separateSpecular = $2; }
    | ZWRITE onOff { context.State().zWrite = $2; }
    | ZTEST CompareValue { context.State().zTest = $2; }
    | ZTEST OFF { context.State().zTest = 0; }
    | ALPHATEST CompareValue floatValue
        {
            context.State().alphaTest = $2;
            context.State().alphaTestRef = ToFloatRef($3);
        }
    | ALPHATEST OFF { context.State().alphaTest = 0; }
    | COLORMATERIAL ColorMaterialValue { context.State().colorMaterial = $2; }
    | COLORMASK ColorMaskValue { context.State().colorMask = $2; }
    | CULL CullValue { context.State().cull = $2; }
    | CULL OFF { context.State().cull = 0; }
    | BLEND BlendFactorValue BlendFactorValue
        {
            ParserShaderState& state = context.State();
            state.srcBlend = state.srcBlendAlpha = $2;
            state.dstBlend = state.dstBlendAlpha = $3;
        }
    | BLEND BlendFactorValue BlendFactorValue ',' BlendFactorValue BlendFactorValue
        {
            ParserShaderState& state = context.State();
            state.srcBlend = $2;
            state.dstBlend = $3;
            state.srcBlendAlpha = $5;
            state.dstBlendAlpha = $6;
        }
    | BLEND OFF
        {
            ParserShaderState& state = context.State();
            state.srcBlend = state.srcBlendAlpha = 1;
            state.dstBlend = state.dstBlendAlpha = 0;
        }
    | BLENDOP BlendOpValue { context.State().blendOp = context.State().blendOpAlpha = $2; }
    | BLENDOP BlendOpValue ',' BlendOpValue
        {
            context.State().blendOp = $2;
            context.State().blendOpAlpha = $4;
        }
    | OFFSET Number ',' Number
        {
            context.State().offsetFactor = $2;
            context.State().offsetUnits = $4;
        }
    | PROGRAM String '{' { context.programs = std::make_unique<ParserProgramArray>(); } subProgramList '}'
        { StoreProgram(context, $2); }
    ;

onOff
    : ON { $$ = 1; }
    | OFF { $$ = 0; }
    ;

floatValue
    : Number { $$ = Constant($1); }
    | BracketName { $$ = RawFloatRef{0.0f, PropertyID($1)}; }
    ;

colorValue
    : '(' floatValue ',' floatValue ',' floatValue ',' floatValue ')'
        { $$ = RawVectorRef{$2, $4, $6, $8, -1}; }
    | '(' floatValue ',' floatValue ',' floatValue ')'
        { $$ = RawVectorRef{$2, $4, $6, Constant(1.0f), -1}; }
    | BracketName
        { $$ = RawVectorRef{Constant(0.0f), Constant(0.0f), Constant(0.0f), Constant(0.0f), PropertyID($1)}; }
    ;

materialList
    : %empty
    | materialList materialItem
    ;

materialItem
    : AMBIENT colorValue { context.State().ambient = ToVectorRef($2); }
    | DIFFUSE colorValue { context.State().diffuse = ToVectorRef($2); }
    | SPECULAR colorValue { context.State().specular = ToVectorRef($2); }
    | EMISSION colorValue { context.State().emission = ToVectorRef($2); }
    | SHININESS floatValue { context.State().shininess = ToFloatRef($2); }
    ;

fogList
    : %empty
    | fogList fogItem
    ;

fogItem
    : COLOR colorValue { context.State().fogColor = ToVectorRef($2); }
    | MODE FogModeValue { context.State().fogMode = $2; }
    | DENSITY floatValue { context.State().fogDensity = ToFloatRef($2); }
    | RANGE floatValue ',' floatValue
        {
            context.State().fogStart = ToFloatRef($2);
            context.State().fogEnd = ToFloatRef($4);
        }
    ;

tagList
    : %empty
    | tagList tagPair
    ;

/* A later pair with the same key replaces the earlier one. */
tagPair
    : Identifier '=' Identifier { context.tags[GetShaderTagID($1.View())] = GetShaderTagID($3.View()); }
    | String '=' String { context.tags[GetShaderTagID($1.View())] = GetShaderTagID($3.View()); }
    ;

bindingList
    : binding
    | bindingList binding
    ;

binding
    : BIND String ',' ChannelValue
        { context.bindings.Set(GetChannelSourceIndex($2.View()), $4, true, &context.errors); }
    ;

textureStageList
    : %empty
    | textureStageList textureStage
    ;

textureStage
    : SETTEXTURE BracketName
        {
            context.textureStage = ParserTexStage();
            context.textureStage.textureName = PropertyID($2);
        }
      textureStageBlockOption
        { context.textureStages.push_back(context.textureStage); }
    ;

textureStageBlockOption
    : %empty
    | '{' textureStageBody '}'
    ;

textureStageBody
    : %empty
    | textureStageBody textureStageItem
    ;

textureStageItem
    : CONSTANTCOLOR colorValue
        {
            context.textureStage.constantColor = ToVectorRef($2);
            context.textureStage.hasConstantColor = true;
        }
    | COMBINE combinerExpression
        { context.textureStage.colorCombiner = context.textureStage.alphaCombiner = $2; }
    | COMBINE combinerExpression ',' combinerExpression
        {
            context.textureStage.colorCombiner = $2;
            context.textureStage.alphaCombiner = $4 | kAlphaSources;
        }
    | MATRIX BracketName { context.textureStage.matrixName = PropertyID($2); }
    ;

combinerExpression
    : combinerOperation combinerScale { $$ = $1 | (static_cast<uint32_t>($2) << 24); }
    ;

combinerScale
    : %empty { $$ = 1; }
    | DOUBLE { $$ = 2; }
    | QUAD { $$ = 4; }
    ;

combinerOperation
    : combinerSource { $$ = Combiner($1, 0, 0); }
    | combinerSource '*' combinerSource { $$ = Combiner($1, 1, $3); }
    | combinerSource '+' combinerSource { $$ = Combiner($1, 2, $3); }
    | combinerSource '+' '-' combinerSource { $$ = Combiner($1, 3, $4); }
    | combinerSource '-' combinerSource { $$ = Combiner($1, 4, $3); }
    | combinerSource DOT3 combinerSource { $$ = Combiner($1, 6, $3); }
    | combinerSource DOT3RGBA combinerSource { $$ = Combiner($1, 7, $3); }
    | combinerSource LERP '(' SourceValue ')' combinerSource { $$ = Combiner($1, 0x80 + $4, $6); }
    | combinerSource '*' combinerSource '+' combinerSource { $$ = Combiner($1, 0xa0 + $3, $5); }
    | combinerSource '*' combinerSource '+' '-' combinerSource { $$ = Combiner($1, 0xc0 + $3, $6); }
    | combinerSource '*' combinerSource '-' combinerSource { $$ = Combiner($1, 0xe0 + $3, $5); }
    ;

combinerSource
    : SourceValue { $$ = $1; }
    | ONE '-' SourceValue { $$ = $3 + 8; }
    ;

subProgramList
    : %empty
    | subProgramList subProgram
    ;

subProgram
    : SUBPROGRAM String '{' { BeginSubProgram(context, &$2); } subProgramBody '}' { EndSubProgram(context); }
    | SUBPROGRAM '{' { BeginSubProgram(context, nullptr); } subProgramBody '}' { EndSubProgram(context); }
    ;

subProgramBody
    : %empty
    | subProgramBody subProgramItem
    ;

/* In a dropped sub-program every item is read and discarded. */
subProgramItem
    : String { if (context.program) context.program->source = Text($1); }
    | BIND String ChannelValue
        {
            if (context.program)
                context.program->bindings.Set(GetChannelSourceIndex($2.View()), $3, false, nullptr);
        }
    | FLOAT Number BracketName { AddFloatParam(context, $2, $3, 1); }
    | VECTOR Number BracketName { AddFloatParam(context, $2, $3, 4); }
    | MATRIX Number BracketName { AddMatrixParam(context, $2, $3, 4); }
    | MATRIX Number BracketName Number { AddMatrixParam(context, $2, $3, Truncated($4)); }
    | SETTEXTURE Number BracketName DimensionValue { AddTextureParam(context, Truncated($2), $3, $4); }
    | SETTEXTURE BracketName DimensionValue
        {
            if (context.program)
                AddTextureParam(context, static_cast<int>(context.program->textureParams.size()), $2, $3);
        }
    | KEYWORDS '{' { context.keywords = 0; } keywordList '}'
        { if (context.program) context.program->keywords = context.keywords; }
    | CONSTBUFFER String Number
        {
            if (context.program)
                context.program->constBuffers.push_back(ParserConstBuffer{Text($2), {}, {}, Truncated($3)});
        }
    | BINDCB String Number
        {
            if (context.program)
                context.program->bufferBindings.push_back(ParserBufferBinding{Text($2), Truncated($3)});
        }
    ;

keywordList
    : %empty
    | keywordList String
        {
            if (context.program)
                context.keywords |= ShaderKeyword::MaskOf(ShaderKeyword::Create($2.View()));
        }
    ;

%%

static int yylex(YYSTYPE* value, ShaderParseContext& context)
{
    return context.scanner.Next(*value);
}

static void yyerror(ShaderParseContext& context, const char* message)
{
    context.scanner.ReportParseError(message);
}

namespace ShaderLang
{
namespace
{
thread_local std::string t_CurrentShaderName;

struct PlatformText
{
    int platform;
    const char* text;
};
constexpr PlatformText kPlatformTexts[] = {
    {0, "opengl"}, {1, "d3d9"}, {2, "d3d11"}, {3, "ps3"}, {6, "xbox360"},
    {8, "gles "}, {9, "flash"}, {10, "glesdesktop "},
};
}

const std::string& GetCurrentShaderName()
{
    return t_CurrentShaderName;
}

void SetCurrentShaderName(const std::string& name)
{
    t_CurrentShaderName = name;
}

std::string GetShaderTokenName(int kind)
{
    if (kind <= 0)
        return "end of file";
    std::string name = yytname[YYTRANSLATE(kind)];
    // Keywords are listed quoted; their names read better bare.
    if (name.size() > 2 && name.front() == '"' && name.back() == '"')
        name = name.substr(1, name.size() - 2);
    return name;
}

const char* GetSubProgramPlatformText(int platform)
{
    for (const PlatformText& entry : kPlatformTexts)
        if (entry.platform == platform)
            return entry.text;
    return nullptr;
}

std::unique_ptr<ParserShader> ParseShader(const char* text, size_t length, int platform, ShaderErrors& errors)
{
    ShaderParseContext context(errors, platform);
    auto outermost = std::make_unique<ParserShaderState>();
    outermost->fogStart.name = FastPropertyName("orvex_FogStart").index;
    outermost->fogEnd.name = FastPropertyName("orvex_FogEnd").index;
    outermost->fogDensity.name = FastPropertyName("orvex_FogDensity").index;
    outermost->fogColor.name = FastPropertyName("orvex_FogColor").index;
    context.states.push_back(std::move(outermost));

    SetCurrentShaderName(std::string());
    auto shader = std::make_unique<ParserShader>();
    context.shader = shader.get();

    bool accepted = false;
    if (context.scanner.Begin(text ? text : "", text ? length : 0))
        accepted = yyparse(context) == 0;
    context.scanner.End();
    if (context.scanner.HasRunOutOfMemory())
        accepted = false;

    // A rejected text leaves states above the outermost one.
    context.states.clear();
    if (!accepted)
        return nullptr;
    return shader;
}
}
