// UIManager: the scene's UI views by name. Opening a view makes its template under the UI root and
// gives every button below the view's root the UI click sound; the manager remembers what it
// opened until it is closed or forgotten. It also holds the canvas, the HUD root and the joystick
// for the game's other components, and sets the time scale for views that pause the game. While
// enabled it opens the views the game's logic asks for; while it lives it tells the logic which
// views are open and its canvas. Main thread.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/Script/Game/Interface/DomainEvents.h"
#include "game/Script/Qor/SingletonMonoBehaviour.h"
#include "host/assets/Template.h"
#include "host/object/GameObject.h"
#include "host/ui/Canvas.h"

// One registered view: its name and object template.
struct UI {
    std::string name;
    std::shared_ptr<Host::Template> uiPerfab;
    const std::string& Name() const { return name; }
    const std::shared_ptr<Host::Template>& UiPerfab() const { return uiPerfab; }
};

class UIManager : public Qor::SingletonMonoBehaviour<UIManager>, public Brask::Domain::IScreenFacts {
public:
    UIManager();
    // Set per scene object.
    bool enableUISound = true;
    std::string uiButtonSoundName = "ui_tap";
    float uiButtonSoundVolume = 0.8f;
    std::vector<UI> uis;
    Host::Ref<Host::GameObject> scence;
    Host::Ref<Host::GameObject> joystick;
    Host::Ref<Host::GameObject> root;
    Host::Ref<Host::Canvas> canvas;

    // A new instance of the named view's template under the root (its own local placement kept),
    // or null for an unknown name. Opening a name twice makes two instances.
    Host::GameObject* OpenView(std::string_view name);
    // Adds the click sound to every button below `parent` (not on `parent` itself) that has none.
    void AttachButtonListenersToChildren(Host::Transform* parent);
    // Opens "Dialogue" and starts the dialogue `id` on its dialogue component.
    void OpenDialog(int id);
    void OpenTutorial();
    // Destroys a view this manager opened; any other object is left alone.
    void CloseView(Host::GameObject* view);
    // A view closing itself: through the scene's manager, or destroyed when the scene has none.
    static void Close(Host::GameObject* view);
    // Forgets a view this manager opened without destroying it.
    void RemoveUIReference(Host::GameObject* view);
    // A view of the name is open: alive and active by its own flag.
    bool IsViewOpen(std::string_view name) override;
    // The first open view of the name; entries of the name whose view is gone or inactive are
    // dropped on the way. Null when none is open.
    Host::GameObject* GetOpenView(std::string_view name);
    // 0 stops game time, 1 is normal speed.
    void SetTimeScale(float value);
    void PlayUIButtonSound();
    void SetUISoundEnabled(bool value);
    void SetUIButtonSoundName(std::string_view value);
    // Clamped to 0-1.
    void SetUIButtonSoundVolume(float value);

    Host::Canvas* Canvas() const { return canvas.Get(); }
    Host::GameObject* Root() const { return root.Get(); }
    Host::GameObject* Scence() const { return scence.Get(); }
    Host::GameObject* GetScence() const { return scence.Get(); }
    Host::GameObject* Joystick() const { return joystick.Get(); }
    Host::Canvas* DropCanvas() const override { return canvas.Get(); }

    // The views opened and not yet closed or forgotten, in opening order (for tests and tools).
    std::size_t OpenedCount() const { return uiList.size(); }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    // Opens the view a request names and lets it fill itself from the request.
    void OnViewAskedFor(Brask::Domain::ViewRequest& request);

    struct Opened {
        int id = 0;  // the view's instance id, never reused
        Host::Ref<Host::GameObject> view;
        std::string name;
    };
    std::vector<Opened>::iterator FindOpened(Host::GameObject* view);
    static bool Shown(const Opened& entry) { return Host::IsAlive(entry.view) && entry.view->activeSelf(); }

    std::vector<Opened> uiList;
};
