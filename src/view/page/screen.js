// The view's camera as the handles, the snaps and the picks need it: the bound viewpoint's matrix,
// its field of view, and the canvas' size in CSS pixels (rays.js, handleGeometry.js).
import { browser } from "./browser.js";
import { pixelsPerUnit } from "./handleGeometry.js";
import { cameraOf } from "./rays.js";

export function viewCanvas ()
{
   return document .querySelector ("x3d-canvas");
}

// The camera of the bound viewpoint, or null without one.
export function camera ()
{
   const viewpoint = browser .getActiveLayer () ?.getViewpoint ();
   const canvas    = viewCanvas ();

   if (!viewpoint ?.getViewMatrix || !canvas)
      return null;

   const view        = viewpoint .getViewMatrix () .copy ();
   const fieldOfView = viewpoint .getUserFieldOfView ?.() ?? viewpoint .getFieldOfView ?.();

   if (typeof fieldOfView !== "number")
      return null; // an orthographic view

   return cameraOf ({
      view: Array .from ({ length: 16 }, (_, i) => view [i]),
      fieldOfView,
      width:  canvas .clientWidth,
      height: canvas .clientHeight,
   });
}

// The camera as the page reports it to the program, which finds the press's piece or handle
// with it again.
export function reported (view)
{
   return view && { view: view .view, fieldOfView: view .fieldOfView, width: view .width, height: view .height };
}

// The screen's pixels for a scene unit at a scene point (in scene units); undefined where the
// view cannot tell, and the snaps take their default scale.
export function pixelsPerUnitAt (point)
{
   try
   {
      const view = camera ();
      const [, , z] = view ?.toCamera (point) ?? [0, 0, 0];

      return view ? pixelsPerUnit (view .fieldOfView, view .width, view .height, -z) ?? undefined : undefined;
   }
   catch
   {
      return undefined;
   }
}

// A canvas over the view, drawn by `draw` at every frame (a fault is told under `name`, and the
// next frame comes all the same), and the pointer's events given to `press`, `drag` and
// `release` before any other of the page's: only what the user did, never an event a script
// made and dispatched.
export function overlayWithPointer (name, { press, drag, release, draw })
{
   const overlay = document .createElement ("canvas");
   overlay .style .cssText = "position: fixed; left: 0; top: 0; width: 100%; height: 100%; pointer-events: none;";
   viewCanvas () .after (overlay);

   const trusted = handler => event => event .isTrusted ? handler (event) : undefined;

   window .addEventListener ("pointerdown", trusted (press), true);
   window .addEventListener ("pointermove", trusted (drag), true);
   window .addEventListener ("pointerup", trusted (release), true);
   window .addEventListener ("pointercancel", trusted (release), true);

   const frame = () =>
   {
      try
      {
         draw ();
      }
      catch (error)
      {
         console .warn (name + ":", error);
      }

      requestAnimationFrame (frame);
   };

   requestAnimationFrame (frame);
   return overlay;
}

// Where a pointer event is, in the view's pixels.
export function pointOf (event)
{
   const rect = viewCanvas () .getBoundingClientRect ();

   return [event .clientX - rect .left, event .clientY - rect .top];
}

// The press is the page's alone: it goes no further than the window, so neither the page's
// pointer nor X_ITE hear of it, and no mouse events follow it.
export function keep (event)
{
   event .stopPropagation ();
   event .preventDefault ();
}
