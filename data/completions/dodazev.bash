# bash completion for dodazev
_dodazev()
{
    local cur prev words cword
    _init_completion || return

    local commands="list open add remove tag show hide toggle add-dialog capture"
    if [[ $cword -eq 1 ]]; then
        if [[ $cur == -* ]]; then
            COMPREPLY=($(compgen -W '--help --version --action --self-test' -- "$cur"))
        else
            # The commands, then files and addresses to add.
            _filedir
            COMPREPLY+=($(compgen -W "$commands" -- "$cur"))
        fi
        return
    fi

    local options
    case ${words[1]} in
        list) options='--json --tag --help' ;;
        open | remove) options='--help' ;;
        add) options='--name --tag --notes --update --help' ;;
        tag) options='--add --remove --help' ;;
        show | hide | toggle | add-dialog | capture) options='--help' ;;
        --action)
            if [[ $cword -eq 2 ]]; then
                COMPREPLY=($(compgen -W 'show hide toggle add paste settings capture-tab open shortcut import' -- "$cur"))
            elif [[ $cword -eq 3 && ${words[2]} == import ]]; then
                COMPREPLY=($(compgen -W 'firefox chromium' -- "$cur"))
                _filedir
            fi
            return
            ;;
        *)
            _filedir
            return
            ;;
    esac

    case $prev in
        --name | --notes | --tag | --add | --remove) return ;;
    esac
    if [[ $cur == -* ]]; then
        COMPREPLY=($(compgen -W "$options" -- "$cur"))
    elif [[ ${words[1]} == add ]]; then
        _filedir
    fi
} && complete -F _dodazev dodazev
