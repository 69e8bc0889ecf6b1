-- The home screen: a card for each game. A game opens over it.
local Define = require("Game/LuaDefine")

Home = Class()

function Home:Awake(node)
    self.content = node:Find("Content")
end

function Home:AddCard(form, name, start)
    form:AddClick(self.content:Find(name .. "Card"):Get(Button), function()
        GameEntry.Sound:Play(Define.TapSound, "Effect")
        start()
    end)
end

function Home:OnInit(form)
    self:AddCard(form, "Merge", QuickPlayUIForm.Open)
    for _, name in ipairs(Define.MiniGames) do
        self:AddCard(form, name, function() require("Game/MiniGame").Start(name) end)
    end
end

function Home:OnOpen(form)
    local emblem = self.content:Find("Logo/Emblem")
    Tween.KillAll(emblem)
    emblem.localEuler = Vector3.New(0, 0, -2)
    Tween.Rotate(emblem, Vector3.New(0, 0, 2), 1.6):SetEase(Ease.InOutSine):SwingForever()

    Routine.StartOn(form, function()
        -- The window shows a frame only after its end, so the next one has to begin first.
        Routine.WaitEndOfFrame()
        Routine.WaitEndOfFrame()
        print("home screen shown")
    end)
end
