-- The first script of the game. The host calls LuaGame; from the event UpdateComplete on, "Game/Main" takes over.
require("Update/Update/LuaCNewUpdate")
local Prompt = require("Update/Prompt")
local Version = require("Update/Version")

LuaGame = {}

local function EnterGame()
    local forms = GameEntry.UI
    local function HideLoading()
        forms.onOpened:RemoveListener(HideLoading)
        forms.onFailed:RemoveListener(LuaGame.OnFirstFormFailed)
        UIInitLoading.instance:HideSelf()
    end
    forms.onOpened:AddListener(HideLoading)
    forms.onFailed:AddListener(LuaGame.OnFirstFormFailed)

    local started, problem = xpcall(function() require("Game/Main").Start() end, debug.traceback)
    if not started then
        Engine.LogError(problem)
        Prompt.Failure(problem:match("[^\n]*"))
    end
end

function LuaGame.OnFirstFormFailed(_, assetName)
    Prompt.Failure(assetName, GameEntry.Restart)
end

function LuaGame.Start()
    CAssetManager.SetGameModule(nil)
    GameEntry.Event:Subscribe(LuaEventArgs.UpdateComplete, EnterGame)
    GameEntry.Event:Subscribe(Framework.ResourceEvent.ListUpdateFailed, function(_, event)
        Prompt.Failure(event.error, LuaGame.CheckVersion)
    end)
end

function LuaGame.CheckVersion()
    UIInitLoading.instance:UpdateProgress(LuaCNewUpdate.BarStart, "检查更新 Checking ")
    Version.Fetch(function(version)
        GameEntry.Event:Fire(nil, LuaEventArgs.New(LuaEventArgs.GetNewVerSuccess, version))
    end, function(problem)
        Engine.LogWarning("The version check has failed: " .. problem)
        Prompt.Failure(problem, LuaGame.CheckVersion)
    end)
end
