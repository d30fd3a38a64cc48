// Runs before X_ITE and before any scene: what the page needs that this QtWebEngine lacks, and
// the ways out of the page that no request interceptor sees, taken away.
"use strict";

// X_ITE 15 loads every EXTERNPROTO and Inline through Promise.withResolvers, which this
// Chromium does not have yet.
if (typeof Promise .withResolvers !== "function")
{
   Object .defineProperty (Promise, "withResolvers", { value ()
   {
      let resolve, reject;

      const promise = new this ((yes, no) => { resolve = yes; reject = no; });

      return { promise, resolve, reject };
   }, writable: true, configurable: true });
}

// WebRTC opens its own connections, past the page's policy and the host's request interceptor,
// and this QtWebEngine cannot turn it off: the page has none.
for (const name of ["RTCPeerConnection", "webkitRTCPeerConnection", "RTCDataChannel",
                    "RTCSessionDescription", "RTCIceCandidate"])
{
   delete window [name];
}

// A frame is a window of its own, where none of the page's walls stand (WebRTC, the clipboard
// commands below). The policy refuses any frame's content, but an empty frame still has a window
// from the moment it is put in. Whatever path put it there (a parsed fragment, an adopted node,
// an SVG foreignObject), it is taken out at once after every way of inserting nodes, and before
// any listener sees the user's input, so that no frame is there to take the right to write the
// clipboard that the input gives: the page's child windows in its document, and the frames in
// every shadow tree, closed ones included, which the page keeps as they are made. What is used
// for it is taken now: a scene's script may replace it later.
{
   // Called as functions of their own: a script may replace Function.prototype.call as well.
   const apply     = Reflect .apply;
   const define    = Object .defineProperty;
   const uncurried = method => (target, ... args) => apply (method, target, args);
   const getter    = (object, name) => uncurried (Object .getOwnPropertyDescriptor (object, name) .get);

   const childWindows = getter (window, "length");
   const elementOf    = getter (window, "frameElement");
   const remove       = uncurried (Element .prototype .remove);
   const findIn       = [Document, DocumentFragment] .map (type => uncurried (type .prototype .querySelectorAll));
   const listLength   = getter (NodeList .prototype, "length");
   const item         = uncurried (NodeList .prototype .item);
   const frames       = "iframe, frame, object, embed";
   const page         = window;
   const roots        = [document];

   function removeFrames ()
   {
      for (let i = childWindows (page) - 1; i >= 0; -- i)
      {
         try
         {
            const element = elementOf (page [i]);

            if (element)
               remove (element);
         }
         catch
         {
            // A frame whose content the policy refused is of another origin, and harmless.
         }
      }

      for (let r = 0; r < roots .length; ++ r)
      {
         const found = findIn [r === 0 ? 0 : 1] (roots [r], frames);

         for (let i = listLength (found) - 1; i >= 0; -- i)
            remove (item (found, i));
      }
   }

   const attachShadow = Element .prototype .attachShadow;

   define (Element .prototype, "attachShadow", { value (... args)
   {
      const root = apply (attachShadow, this, args);

      define (roots, roots .length, { value: root, enumerable: true });

      return root;
   }, writable: true, configurable: true });

   // Shadow trees that the parser makes are not seen being made: the parser makes none.
   const parseFromString = DOMParser .prototype .parseFromString;

   define (DOMParser .prototype, "parseFromString", { value (text, type)
   {
      return apply (parseFromString, this, [text, type]);
   }, writable: true, configurable: true });

   delete Element .prototype .setInnerHTML;
   delete ShadowRoot .prototype .setInnerHTML;

   window .addEventListener ("DOMNodeInserted", removeFrames, true);

   for (const name of ["pointerdown", "pointerup", "mousedown", "mouseup", "click", "auxclick",
                       "dblclick", "contextmenu", "keydown", "keyup", "touchstart", "touchend"])
   {
      window .addEventListener (name, removeFrames, true);
   }

   const methods = [[Node, ["appendChild", "insertBefore", "replaceChild"]],
                    [Element, ["append", "prepend", "before", "after", "replaceWith", "replaceChildren",
                               "insertAdjacentElement", "insertAdjacentHTML"]],
                    [Document, ["append", "prepend", "replaceChildren"]],
                    [DocumentFragment, ["append", "prepend", "replaceChildren"]],
                    [CharacterData, ["before", "after", "replaceWith"]],
                    [Range, ["insertNode", "surroundContents"]]];

   for (const [type, names] of methods)
   {
      for (const name of names)
      {
         const method = type .prototype [name];

         define (type .prototype, name, { value (... args)
         {
            try
            {
               return apply (method, this, args);
            }
            finally
            {
               removeFrames ();
            }
         }, writable: true, configurable: true });
      }
   }

   for (const [type, name] of [[Element, "innerHTML"], [Element, "outerHTML"], [ShadowRoot, "innerHTML"]])
   {
      const property = Object .getOwnPropertyDescriptor (type .prototype, name);

      define (type .prototype, name, Object .assign ({ }, property, { set (value)
      {
         try
         {
            apply (property .set, this, [value]);
         }
         finally
         {
            removeFrames ();
         }
      } }));
   }
}

// The program's profile refuses every storage a page may keep (local and session storage,
// IndexedDB, the cache API), so that nothing a scene stores outlives its document or fills the
// viewer's memory. X_ITE keeps its options in localStorage: it gets a plain object of this
// document's instead, in the page's own memory.
for (const name of ["localStorage", "sessionStorage"])
{
   const methods = {
      getItem (key) { return Object .hasOwn (this, key) ? this [key] : null; },
      setItem (key, value) { this [key] = String (value); },
      removeItem (key) { delete this [key]; },
      clear () { for (const key of Object .keys (this)) delete this [key]; },
      key (index) { return Object .keys (this) [index] ?? null; },
      get length () { return Object .keys (this) .length; },
   };

   Object .defineProperty (window, name, { value: Object .create (methods), enumerable: true, configurable: true });
}

// Rewriting the document wipes the page's listeners above, and inserting HTML through an
// editing command goes round the wrapped methods: the page needs neither.
for (const name of ["open", "write", "writeln"])
{
   Object .defineProperty (Document .prototype, name, { value () { }, writable: true, configurable: true });
}

// Nothing in the page writes the clipboard: the user's Ctrl+C, Ctrl+X and Ctrl+V in the view go
// to the editor through the window, and a scene's script must not put its own text there (the
// program takes back whatever this process writes there; this is the second line). The copy and
// cut events are stopped before any listener of the page sees them, with nothing selected to copy
// (a cancelled event would write its empty data over the clipboard), and the commands that raise
// them refused. Taken now, and called as functions of their own: a scene's script may replace
// the prototypes' methods later, Function.prototype.call among them.
{
   const apply     = Reflect .apply;
   const selection = window .getSelection .bind (window);
   const stop      = Event .prototype .stopImmediatePropagation;
   const clear     = Selection .prototype .removeAllRanges;

   for (const name of ["copy", "cut"])
   {
      window .addEventListener (name, event =>
      {
         apply (stop, event, [ ]);
         apply (clear, selection (), [ ]);
      },
      true);
   }

   const execCommand = Document .prototype .execCommand;
   const refused     = /^(insert(html|image)|copy|cut|paste)$/i;
   const test        = RegExp .prototype .test;
   const text        = String;

   Object .defineProperty (Document .prototype, "execCommand", { value (command, showUI, value)
   {
      if (apply (test, refused, [text (command)]))
         return false;

      return apply (execCommand, this, [command, showUI, value]);
   }, writable: true, configurable: true });
}

// This QtWebEngine's fetch () takes no scheme but its own; X_ITE loads the scene's files (an
// Inline, an EXTERNPROTO) and its own libraries with it. Those of the page's origin come
// through XMLHttpRequest; anything else goes to fetch () as before, where the policy stops it.
{
   const fetchElsewhere = window .fetch .bind (window);

   Object .defineProperty (window, "fetch", { value (resource, options)
   {
      const url = new URL (resource instanceof Request ? resource .url : String (resource), document .baseURI);

      if (url .protocol !== location .protocol || url .host !== location .host)
         return fetchElsewhere (resource, options);

      return new Promise ((resolve, reject) =>
      {
         const request = new XMLHttpRequest ();
         const signal  = options ?.signal;

         request .open ("GET", url .href);
         request .responseType = "arraybuffer";

         request .onload = () => resolve (new Response (request .response,
         {
            status: request .status || 200,
            headers: { "content-type": request .getResponseHeader ("content-type") ?? "" },
         }));

         request .onerror = () => reject (new TypeError ("Failed to fetch " + url .href));

         signal ?.addEventListener ("abort", () =>
         {
            request .abort ();
            reject (signal .reason ?? new DOMException ("The load was aborted.", "AbortError"));
         });

         request .send ();
      });
   }, writable: true, configurable: true });
}
