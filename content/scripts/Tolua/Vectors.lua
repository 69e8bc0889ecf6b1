-- Constructors and arithmetic for the tables that stand for vectors, rotations, colours and rectangles.

local function Define(class, keys, lastDefault)
    class.__index = class

    function class.New(...)
        local made = {}
        for i, key in ipairs(keys) do
            made[key] = select(i, ...) or (i == #keys and lastDefault or 0)
        end
        return setmetatable(made, class)
    end

    function class.__eq(a, b)
        for _, key in ipairs(keys) do
            if a[key] ~= b[key] then return false end
        end
        return true
    end

    function class.__tostring(value)
        local numbers = {}
        for i, key in ipairs(keys) do numbers[i] = value[key] end
        return "(" .. table.concat(numbers, ", ") .. ")"
    end
end

local function DefineVector(class, keys, lastDefault)
    Define(class, keys, lastDefault)

    -- Either side may be a number, which counts for every member.
    local function Memberwise(operation)
        return function(a, b)
            local made = {}
            for _, key in ipairs(keys) do
                made[key] = operation(type(a) == "number" and a or a[key], type(b) == "number" and b or b[key])
            end
            return setmetatable(made, class)
        end
    end

    class.__add = Memberwise(function(a, b) return a + b end)
    class.__sub = Memberwise(function(a, b) return a - b end)
    class.__mul = Memberwise(function(a, b) return a * b end)
    class.__div = Memberwise(function(a, b) return a / b end)
    function class.__unm(value) return value * -1 end
end

DefineVector(Vector2, {"x", "y"})
DefineVector(Vector3, {"x", "y", "z"})
DefineVector(Vector4, {"x", "y", "z", "w"})
DefineVector(Color, {"r", "g", "b", "a"}, 1)
Define(Quaternion, {"x", "y", "z", "w"}, 1)
Define(Rect, {"x", "y", "width", "height"})
