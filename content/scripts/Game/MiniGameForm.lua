-- The form around a mini-game's view: it plays level after level, with a dialog after each.
local Define = require("Game/LuaDefine")
local MiniGame = require("Game/MiniGame")

MiniGameForm = Class()

local Outcomes = {
    won = {title = "过关 Well done", message = "真棒，继续加油！\n<size=38>On to the next level!</size>"},
    finished = {title = "通关 All clear", message = "全部关卡都完成啦！\n<size=38>You have won every level!</size>"},
    lost = {title = "差一点 So close", message = "别灰心，再试一次吧！\n<size=38>Give it another try!</size>"},
}

-- Leaves the last move a moment to be seen.
local ResultDelay = 0.45
-- How long the dialog stays deaf once it shows, so that the taps of a player still busy with the game press nothing
-- that has not been seen.
local DeafTime = 0.5

function MiniGameForm:Awake(node)
    self.view = node:Find("View")
    self.dialog = node:Find("Result")
    self.panel = self.dialog:Find("Panel")
    self.dialog.siblingIndex = self.view.siblingIndex
end

function MiniGameForm:OnOpen(logic)
    self.name, self.serial = logic.form.userData, logic.form.serial
    local actions = {
        Next = function() self:Play(self.level + 1) end,
        Again = function() self:Play(self.level) end,
        Home = function() self:Close() end,
    }
    for name, act in pairs(actions) do
        logic:AddClick(self.panel:Find("Buttons/" .. name):Get(Button), function()
            GameEntry.Sound:Play(Define.TapSound, "Effect")
            act()
        end)
    end
    self:Play(MiniGame.NextLevel(self.name))
end

function MiniGameForm:Play(level)
    self.level = level
    Tween.KillAll(self.dialog)
    self.dialog.active = false

    local function OnCompleted(id)
        MiniGame.RecordWin(self.name, id)
        self:ShowResult(id + 1 < MiniGame.LevelCount and "won" or "finished")
    end
    local function OnExit()
        GameEntry.Sound:Play(Define.TapSound, "Effect")
        self:Close()
    end
    self.view:Get(self.name):Init(level, OnCompleted, function() self:ShowResult("lost") end, OnExit)

    -- After Init, since make ten writes the id there, and players count from 1.
    self.view:Find("UILevel/txt_level"):Get(Text).text = ("第%d关"):format(level + 1)
    if self.name == "UIA10" then
        local goal = "招待%d位客人 <size=34><color=#a97c55>Serve %d, miss fewer than %d</color></size>"
        local guests = MiniGame.GuestsToServe[level]
        self.view:Find("Goal/txt_counter"):Get(Text).text = goal:format(guests, guests, MiniGame.GuestsToMiss)
    end
end

function MiniGameForm:ShowResult(outcome)
    print(("%s level %d %s"):format(self.name, self.level, outcome))
    local panel = self.panel
    panel:Find("Ribbon/Title"):Get(Text).text = Outcomes[outcome].title
    panel:Find("Message"):Get(Text).text = Outcomes[outcome].message
    panel:Find("Won").active = outcome ~= "lost"
    panel:Find("Lost").active = outcome == "lost"
    panel:Find("Buttons/Next").active = outcome == "won"

    local group = self.dialog:Get(CanvasGroup)
    group.alpha, group.blocksRaycasts = 0, false
    self.dialog.active = true
    panel.scale = 0.7
    Tween.Scale(panel, 1, 0.35):SetEase(Ease.OutBack):SetDelay(ResultDelay)
    Tween.Number(self.dialog, 0, 1, 0.2, function(alpha) group.alpha = alpha end):SetDelay(ResultDelay)
    Tween.After(self.dialog, ResultDelay + DeafTime, function() group.blocksRaycasts = true end)
end

function MiniGameForm:Close()
    print(self.name .. " closed")
    GameEntry.UI:Close(self.serial)
end
