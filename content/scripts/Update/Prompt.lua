-- The one dialog over the loading screen. The player goes on or quits.
local Prompt = {}

local shown

local function Show(texts, detailSize, onGo)
    Engine.Destroy(shown)
    shown = CAssetManager.GetUpdateAsset("Update/Prompt"):Create(UIInitLoading.instance:GetSceneObject())
    local panel = shown:Find("Panel")
    for path, text in pairs(texts) do panel:Find(path):Get(Text).text = text end
    panel:Find("Detail"):Get(Text).fontSize = detailSize

    local quit, go = panel:Find("Quit"), panel:Find("Go")
    quit:Get(Button).onClick:AddListener(Engine.Quit)
    if not onGo then
        go.active = false
        quit.anchoredPosition = {x = 0, y = quit.anchoredPosition.y}
        return
    end
    go:Get(Button).onClick:AddListener(function()
        shown.active = false
        onGo()
    end)
end

function Prompt.Update(size, onAccepted)
    Show({
        ["Ribbon/Title"] = "更新 Update",
        ["Message"] = "小院有新内容啦！\nSomething new is waiting.",
        ["Detail"] = size,
        ["Go/Label"] = "下载 Download",
    }, 84, onAccepted)
end

-- Without onRetry the player can only quit.
function Prompt.Failure(reason, onRetry)
    Show({
        ["Ribbon/Title"] = "哎呀 Oops",
        ["Message"] = "游戏内容没能加载。\nThe game could not be loaded.",
        ["Detail"] = reason,
        ["Go/Label"] = "重试 Retry",
    }, 34, onRetry)
end

return Prompt
