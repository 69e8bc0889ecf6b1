-- Fetches the version record: from the content server or, when the build has none, from the packed folder.
local json = require("cjson.safe")

local Version = {}

local REQUIRED = {
    "InternalResourceVersion", "VersionListLength", "VersionListHashCode", "VersionListZipLength", "VersionListZipHashCode",
}

-- A record has some tens of fields. Until its list is checked it is anybody's, and one of thousands would be tried
-- field by field while the game waits.
local MOST_FIELDS = 1000

-- Fields that this build does not know are left out, so that a newer server can add some. The record is not signed,
-- so the address that it names has to be reached at least as safely as the record was.
local function Read(text, origin)
    local fields = json.decode(text)
    if type(fields) ~= "table" then return nil, "The version record is malformed" end
    local count = 0
    for _ in pairs(fields) do
        count = count + 1
        if count > MOST_FIELDS then return nil, "The version record is malformed" end
    end
    local version, taken = Utility.CustomVersion.New(), {}
    for name, value in pairs(fields) do
        if type(name) == "string" then taken[name] = pcall(function() version[name] = value end) end
    end
    for _, name in ipairs(REQUIRED) do
        if not taken[name] then return nil, "The version record is malformed" end
    end
    if (version.ResourceUrl or "") == "" then version.ResourceUrl = origin end
    if not Url.KeepsTrust(origin, version.ResourceUrl) then
        return nil, "The version record's ResourceUrl is not reached as safely as the record: " .. version.ResourceUrl
    end
    return version
end

function Version.Fetch(onFetched, onFailed)
    local origin = Url.OfVersionRecord()
    if not Url.IsTamperProof(origin) then return onFailed("Updates are taken only over HTTPS") end
    GameEntry.WebRequest:Get(origin .. "/version.json?p=" .. os.time(), function(success, text)
        if not success then return onFailed(text) end
        local version, problem = Read(text, origin)
        if not version then return onFailed(problem) end
        onFetched(version)
    end)
end

return Version
